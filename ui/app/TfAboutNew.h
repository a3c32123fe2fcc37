#pragma once
// The about box of the Help menu: product, version, three short texts, the
// notice line and five links, coloured by the theme.

#include "settings/TAppinfo.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;
class TLinkLabel;
class TRectangle;

struct TAboutColors {
    QColor PanelFill;   // rectLeft, rectRight
    QColor BottomFill;  // rectBottom
    QColor TextColor;   // Text1..Text3
    QColor LinkColor;
    QColor LinkHoverColor;
    static TAboutColors For(TkxThemeStyle style);
};

class TfAboutNew : public QDialog {
    Q_OBJECT
public:
    // Colours follow the theme in force when the box is created.
    explicit TfAboutNew(QWidget *parent = nullptr);

    TRectangle *rectLeft = nullptr;
    TRectangle *rectRight = nullptr;
    TRectangle *rectBottom = nullptr;
    TRectangle *Rectangle4 = nullptr; // the right area's text, edged on the left
    QLabel *Image2 = nullptr;
    QLabel *Label1 = nullptr; // the product name
    QLabel *Label2 = nullptr; // the version text
    QLabel *Label3 = nullptr; // "Built for Clarity"
    QLabel *Label4 = nullptr; // "Private by Design"
    QLabel *Label5 = nullptr; // "Has Orvessa helped you?"
    QLabel *Text1 = nullptr;  // about the maker
    QLabel *Text2 = nullptr;  // under "Built for Clarity"
    QLabel *Text3 = nullptr;  // under "Private by Design"
    QLabel *lblNotice = nullptr;
    QPushButton *Button1 = nullptr; // OK, closes the box
    TLinkLabel *lblWebsite = nullptr;
    TLinkLabel *lblWeBelieve = nullptr;
    TLinkLabel *lblShareYourStory_01 = nullptr;
    TLinkLabel *lblContactSupport = nullptr;
    TLinkLabel *lblShareYourStory_02 = nullptr;

    // The domain name lblWebsite shows.
    static QString WebsiteDomain();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void FormCreate();
    void Button1Click();
    void lblWebsiteClick();
    void lblWeBelieveClick();
    void lblShareYourStory_01Click();
    void lblShareYourStory_02Click();
    void lblContactSupportClick();
};

// The Help menu's "About": a fresh box, title bar by theme, modal, freed.
void ShowAboutBox();
