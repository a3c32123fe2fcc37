#pragma once
// The data folder and its shipped files, "config.ini" and the preferences it
// keeps. The open plan is the plan session's; no widgets here: the main window
// applies what it reads.

#include "base/Product.h"

#include <QString>

#include <stdexcept>

enum TkxThemeStyle : int { tsLight = 0, tsDark = 1 };

class EAppError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What "config.ini" reads from and writes to: the main window and its debts grid.
class TConfigTarget {
public:
    enum Column { colType, colCreditor, colBalance, colPayment };
    virtual ~TConfigTarget() = default;
    virtual void SetFormLeft(int) = 0;
    virtual void SetFormTop(int) = 0;
    virtual void SetFormHeight(int) = 0;
    virtual void SetFormWidth(int) = 0;
    virtual void SetMaximized(bool) = 0;
    virtual bool IsMaximized() const = 0;
    // Neither maximised nor minimised.
    virtual bool IsNormalState() const = 0;
    virtual int FormTop() const = 0;
    virtual int FormLeft() const = 0;
    virtual int FormHeight() const = 0;
    virtual int FormWidth() const = 0;
    virtual double ColumnWidth(Column) const = 0;
    virtual void SetColumnWidth(Column, int) = 0;
};

// The choices "config.ini" keeps, as read: always valid.
struct TPreferences {
    TkxThemeStyle Theme = tsLight;
    int MinPmtAllowed = 25;
};

class TAppinfo {
public:
    static constexpr const char *ProductName = Product::Name;
    static constexpr const char *VersionText = Product::VersionText;
    static constexpr const char *MakerFolder = "Talmaro";
    static constexpr const char *ProductFolder = "Orvessa";
    static constexpr const char *DataFolder = "Data";
    static constexpr const char *ImagesFolder = "Images";
    static constexpr const char *StylesFolder = "Styles";
    static constexpr const char *DatabaseFile = "Orvessa.db";
    static constexpr const char *IniFileName = "config.ini";
    static constexpr const char *MutexName = "Talmaro.Orvessa";
    static constexpr const char *HelpBaseUrl = Product::HelpBaseUrl;
    static constexpr const char *WebSiteUrl = Product::WebSiteUrl;

    static void ExtractResources();
    static void ExtractResourceFile(const QString &resourceName, const QString &targetPath, bool overwrite);

    static QString GetAppDataFolder();
    // The data folder's path without creating anything; empty when there is
    // no home to find it in.
    static QString AppDataFolderPath();
    static QString NoDataFolderMessage();
    static QString GetFolder(const QString &folderName);
    static QString GetFilePath(const QString &fileName);
    static QString GetFilePath(const QString &folderName, const QString &fileName);
    static QString GetIniFilePath();
    static QString GetDatabasePath();
    static QString GetImagePath();
    static QString GetStylePath(TkxThemeStyle style);

    // The window's size and columns go straight to `target`; the preferences
    // come back checked (an unknown value reads as its default, an unknown
    // theme as the one in use).
    static TPreferences LoadConfigSettings(TConfigTarget &target, TkxThemeStyle themeInUse = tsLight);
    static void SaveConfigSettings(const TConfigTarget &target, const TPreferences &prefs);

    // The copyright line of the About boxes and the status bar, this year's.
    static QString NoticeText();
};
