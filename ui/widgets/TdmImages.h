#pragma once
// The shared icon lists that menus, buttons and grid glyph columns pick from
// by list and index. Icons are SVG files embedded under ":/icons/".

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class TdmImageList {
public:
    explicit TdmImageList(const QStringList &resourcePaths);

    int count() const { return int(m_paths.size()); }
    // A null icon for an index outside the list, so a bad index shows nothing.
    QIcon icon(int index) const;
    QString resourcePath(int index) const;
    // The picture drawn on a selected grid row ("name-selected.svg" beside
    // the icon's file); empty where the icon reads on the selection as it is.
    QString selectedPath(int index) const;

private:
    QStringList m_paths;
    QStringList m_selectedPaths;
    // Made on first use and kept, so an index always gives the same icon:
    // reading an SVG file costs more than building a window, and most
    // entries are not needed at start.
    mutable QList<QIcon> m_icons;
    mutable QList<bool> m_made;
};

class TdmImages {
public:
    // Indices of the two lists whose order only this module defines.
    enum Light32Index { LightNew, LightOpen, LightSave, LightPrint, LightHelp, LightInfo };
    enum VectorIndex {
        SvgLogo, SvgDateFinder, SvgHelp, SvgOk, SvgCancel, SvgWebsite, SvgWeBelieve,
        SvgShareStory, SvgContactSupport, SvgDelete, SvgOpenPlan, SvgSaveAs, SvgAbout
    };

    // Create one after the application object and before the first window;
    // it serves as Instance() until destroyed. Cheap: SVGs render on demand.
    TdmImages();
    ~TdmImages();
    TdmImages(const TdmImages &) = delete;
    TdmImages &operator=(const TdmImages &) = delete;

    static TdmImages &Instance();
    static bool Exists();

    QIcon icon16(int index) const { return imlSmall16.icon(index); }
    QIcon icon32(int index) const { return imlSmall32.icon(index); }

    const TdmImageList imlSmall16;
    const TdmImageList imlSmall32;
    const TdmImageList imlLight32;
    const TdmImageList SVGIconImageList1;
};
