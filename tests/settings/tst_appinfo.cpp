/*
 * Tests the data folder that TAppinfo fills from embedded resources, the loading and saving of
 * config.ini through a fake window, and IniFile's integer parsing and write-only-on-change saving.
 * Each DataFolderTest points ORVESSA_DATA_DIR at a fresh temporary folder, so every test starts
 * with no data. ConfigTest builds on it and creates that folder first, so config.ini can be
 * written without extracting. FakeWindow records what LoadConfigSettings sets and supplies what
 * SaveConfigSettings reads.
 */
#include "base/IniFile.h"
#include "settings/TAppinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

namespace {

// Relative paths that the first-start test expects to be non-empty after one extraction.
const QStringList kShipped{
    QStringLiteral("config.ini"),         QStringLiteral("Data/Orvessa.db"),    QStringLiteral("Images/Image1.png"),
    QStringLiteral("Images/Image2.png"),  QStringLiteral("Images/Image3.png"),  QStringLiteral("Images/Image4.png"),
    QStringLiteral("Images/Image5.png"),  QStringLiteral("Images/Image6.png"),  QStringLiteral("Styles/light.style"),
    QStringLiteral("Styles/dark.style")};

// Returns an empty array when the file can't be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this helper on failure; the calling test keeps running and fails
// later on the content checks.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Root is only named here, not created; the extraction tests expect ExtractResources to
        // make it.
        root = tmp.filePath(QStringLiteral("Talmaro/Orvessa"));
        qputenv("ORVESSA_DATA_DIR", root.toLocal8Bit());
        // Cleared so only the test that sets the resource root changes where resources are read
        // from.
        qunsetenv("ORVESSA_RESOURCE_ROOT");
    }
    void TearDown() override
    {
        // Both variables are cleared so nothing leaks into the next test.
        qunsetenv("ORVESSA_DATA_DIR");
        qunsetenv("ORVESSA_RESOURCE_ROOT");
    }
    QString file(const QString &rel) const { return root + u'/' + rel; }

    // The temporary folder and everything extracted into it are removed when the fixture is
    // destroyed.
    QTemporaryDir tmp;
    QString root;
};

TEST_F(DataFolderTest, FirstStartExtractsEveryShippedFileIntoPrivateFolders)
{
    TAppinfo::ExtractResources();
    for (const QString &rel : kShipped)
        EXPECT_TRUE(QFileInfo(file(rel)).size() > 0) << qPrintable(rel);
    EXPECT_EQ(readAll(file(QStringLiteral("Data/Orvessa.db"))), readAll(QStringLiteral(":/startup/STARTUP_DB")));
    // An empty QString makes file() return the root itself, so the root is checked along with its
    // three subfolders.
    for (const QString &dir : {QString(), QStringLiteral("Data"), QStringLiteral("Images"), QStringLiteral("Styles")})
        EXPECT_EQ(QFileInfo(file(dir)).permissions() & 0x0077, 0) << qPrintable(dir); // no group or other bits
    EXPECT_EQ(TAppinfo::GetDatabasePath(), file(QStringLiteral("Data/Orvessa.db")));
    EXPECT_EQ(TAppinfo::GetImagePath(), file(QStringLiteral("Images")));
    // The notice is expected to include the current year.
    EXPECT_TRUE(TAppinfo::NoticeText().contains(QString::number(QDate::currentDate().year())));
}

// A second extraction writes only files that are missing; files the user changed are kept as they
// are.
TEST_F(DataFolderTest, ADeletedFileIsRestoredAndNothingElseIsOverwritten)
{
    TAppinfo::ExtractResources();
    writeAll(file(QStringLiteral("Data/Orvessa.db")), "user data");
    writeAll(file(QStringLiteral("config.ini")), "[Form]\r\nTop=5\r\n");
    const QByteArray dark = readAll(file(QStringLiteral("Styles/dark.style")));
    QFile::remove(file(QStringLiteral("Styles/dark.style")));

    TAppinfo::ExtractResources();
    EXPECT_EQ(readAll(file(QStringLiteral("Styles/dark.style"))), dark);
    EXPECT_EQ(readAll(file(QStringLiteral("Data/Orvessa.db"))), QByteArray("user data"));
    EXPECT_EQ(readAll(file(QStringLiteral("config.ini"))), QByteArray("[Form]\r\nTop=5\r\n"));
}

TEST_F(DataFolderTest, MissingResourceIsReportedAndLeavesNoFileBehind)
{
    // With the resource root pointing where nothing exists, extraction must throw, and the message
    // names STARTUP_DB.
    qputenv("ORVESSA_RESOURCE_ROOT", ":/nowhere/");
    try {
        TAppinfo::ExtractResources();
        // Reached only if no exception was thrown.
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_STREQ(e.what(), "Resource not found: STARTUP_DB");
    }
    // No partly written database may be left in Data.
    EXPECT_TRUE(QDir(file(QStringLiteral("Data"))).isEmpty());
}

// Stands in for the main window and its debts grid.
struct FakeWindow : TConfigTarget {
    // These defaults differ from the shipped config, so the tests can tell which fields were set.
    int left = 40, top = 40, height = 547, width = 974;
    bool maximized = false, minimized = false;
    // The .5 values show rounding to even: 120.5 gives 120, 121.5 gives 122, 199.5 gives 200.
    double columns[4] = {120.5, 199.5, 121.5, 100};
    void SetFormLeft(int v) override { left = v; }
    void SetFormTop(int v) override { top = v; }
    void SetFormHeight(int v) override { height = v; }
    void SetFormWidth(int v) override { width = v; }
    void SetMaximized(bool v) override { maximized = v; }
    bool IsMaximized() const override { return maximized; }
    bool IsNormalState() const override { return !maximized && !minimized; }
    int FormTop() const override { return top; }
    int FormLeft() const override { return left; }
    int FormHeight() const override { return height; }
    int FormWidth() const override { return width; }
    // Column is used as an array index, so its values must lie in 0..3; the save output lists them
    // as Type, Creditor, Balance, Payment.
    double ColumnWidth(Column c) const override { return columns[c]; }
    // Takes an int, so whatever width is set has already been rounded by the caller.
    void SetColumnWidth(Column c, int w) override { columns[c] = w; }
};

class ConfigTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Creates the data folder so config.ini can be written without extracting.
        QDir().mkpath(root);
    }
    void writeIni(const QString &text) { writeAll(file(QStringLiteral("config.ini")), text.toUtf8()); }
    QString ini() { return QString::fromUtf8(readAll(file(QStringLiteral("config.ini")))); }
};

TEST_F(ConfigTest, ShippedFileIsAppliedAsRead)
{
    TAppinfo::ExtractResources();
    FakeWindow w;
    const TPreferences p = TAppinfo::LoadConfigSettings(w);
    // Expected values come from the shipped config.ini and differ from FakeWindow's defaults.
    EXPECT_EQ(std::tie(w.left, w.top, w.height, w.width, w.maximized), std::make_tuple(418, 188, 601, 1070, false));
    EXPECT_EQ(p.Theme, tsLight);
    EXPECT_EQ(p.MinPmtAllowed, 25);
    EXPECT_EQ(w.columns[0], 120);
    EXPECT_EQ(w.columns[1], 200);
}

TEST_F(ConfigTest, MissingFileChangesNothing)
{
    FakeWindow w;
    // The second argument is the theme in use, which is returned when no file exists.
    const TPreferences p = TAppinfo::LoadConfigSettings(w, tsDark);
    EXPECT_EQ(std::tie(w.left, w.top, w.height, w.width), std::make_tuple(40, 40, 547, 974));
    EXPECT_EQ(p.Theme, tsDark); // the theme in use stays
    EXPECT_EQ(p.MinPmtAllowed, 25);
    // Loading never creates a config file.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("config.ini"))));
}

struct ValueCase {
    const char *name;
    const char *iniText;
    int left, width, minPmt, theme; // theme -1: the theme in use stays
    double creditorWidth;
};

TEST_F(ConfigTest, ValuesAndFallbacks)
{
    // Form keys missing from the file become 0, not the window's 40 or 974. MinPmtAllowed 17 falls
    // back to 25. ThemeStyle 257 keeps only its low byte, 1 (dark), while 256 gives 0.
    // Non-integers such as 1.5 read as 0.
    const ValueCase cases[] = {
        {"odd minimum becomes 25", "[Preferences]\r\nMinPmtAllowed=17\r\n", 0, 0, 25, 0, 200},
        {"allowed minimum kept", "[Preferences]\r\nMinPmtAllowed=35\r\n", 0, 0, 35, 0, 200},
        {"dark theme", "[Preferences]\r\nThemeStyle=1\r\n", 0, 0, 25, 1, 200},
        {"unknown theme ignored", "[Preferences]\r\nThemeStyle=2\r\n", 0, 0, 25, -1, 200},
        {"only the low byte counts", "[Preferences]\r\nThemeStyle=257\r\n", 0, 0, 25, 1, 200},
        {"256 reads as light", "[Preferences]\r\nThemeStyle=256\r\n", 0, 0, 25, 0, 200},
        {"missing width falls back to 0", "[Form]\r\nLeft=12\r\n", 12, 0, 25, 0, 200},
        {"not a whole number", "[Form]\r\nLeft=1.5\r\nWidth=wide\r\n", 0, 0, 25, 0, 200},
        {"column width read", "[Columns]\r\nCreditor=333\r\n", 0, 0, 25, 0, 333},
        {"bad column width keeps current, halves to even", "[Columns]\r\nCreditor=x\r\n", 0, 0, 25, 0, 200},
    };
    // Each row rewrites config.ini and uses a new FakeWindow, so no row affects the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(QString::fromUtf8(c.iniText));
        FakeWindow w;
        // tsDark is passed so the -1 rows can show that the theme in use is kept.
        const TPreferences p = TAppinfo::LoadConfigSettings(w, tsDark);
        EXPECT_EQ(w.left, c.left);
        EXPECT_EQ(w.width, c.width);
        EXPECT_EQ(p.MinPmtAllowed, c.minPmt);
        EXPECT_EQ(p.Theme, c.theme < 0 ? tsDark : TkxThemeStyle(c.theme));
        EXPECT_EQ(w.columns[1], c.creditorWidth); // 199.5 rounds to 200
        EXPECT_EQ(w.columns[0], 120);             // 120.5 rounds to the even 120
        EXPECT_EQ(w.columns[2], 122);             // 121.5 rounds to the even 122
    }
}

// ThemeStyle=2 is ignored on load, and the default theme is then saved as 0.
TEST_F(ConfigTest, UnknownThemeIsWrittenBackAsLight)
{
    writeIni(QStringLiteral("[Preferences]\r\nThemeStyle=2\r\n"));
    FakeWindow w;
    TAppinfo::SaveConfigSettings(w, TAppinfo::LoadConfigSettings(w));
    EXPECT_TRUE(ini().contains(QStringLiteral("ThemeStyle=0\r\n")));
}

TEST_F(ConfigTest, SavingKeepsOrderAndUnknownKeysAndSkipsPositionWhenMaximised)
{
    // The comment line, key order, unknown keys and the Other section must all survive saving.
    writeIni(QStringLiteral("; mine\r\n[Form]\r\nDesktopWidth=1920\r\nTop=1\r\nLeft=2\r\nHeight=3\r\nWidth=4\r\nIntMax=0\r\n"
                            "Extra=keep\r\n[Other]\r\nA=b\r\n"));
    FakeWindow w;
    w.maximized = true;
    // Top is changed while maximised, so the expected Top=1 shows that position isn't saved in
    // that state.
    w.top = 100;
    TAppinfo::SaveConfigSettings(w, {tsLight, 30});
    // A maximised save still writes DesktopWidth=0 and IntMax=1. The missing sections are appended
    // in the order Preferences, then Columns, with rounded column widths.
    EXPECT_EQ(ini(), QStringLiteral("; mine\r\n[Form]\r\nDesktopWidth=0\r\nTop=1\r\nLeft=2\r\nHeight=3\r\nWidth=4\r\n"
                                    "IntMax=1\r\nExtra=keep\r\n[Other]\r\nA=b\r\n[Preferences]\r\nMinPmtAllowed=30\r\n"
                                    "ThemeStyle=0\r\n[Columns]\r\nType=120\r\nCreditor=200\r\nBalance=122\r\nPayment=100\r\n"));

    // In the normal state the window's own position and size are written, and IntMax goes back to
    // 0.
    w.maximized = false;
    TAppinfo::SaveConfigSettings(w, {tsLight, 30});
    EXPECT_TRUE(ini().contains(QStringLiteral("Top=100\r\nLeft=40\r\nHeight=547\r\nWidth=974\r\nIntMax=0\r\n")));
}

TEST(IniFile, IntegerParsing)
{
    // "$1F" and "0x10" are read as hex (31 and 16), and surrounding spaces are trimmed.
    // "99999999999" is beyond 2147483647 and gives nullopt, as do empty text, decimals and
    // trailing letters.
    const std::map<QString, std::optional<int>> cases{
        {QStringLiteral("42"), 42},          {QStringLiteral(" -7 "), -7},      {QStringLiteral("$1F"), 31},
        {QStringLiteral("0x10"), 16},        {QStringLiteral(""), std::nullopt}, {QStringLiteral("4.0"), std::nullopt},
        {QStringLiteral("99999999999"), std::nullopt}, {QStringLiteral("12abc"), std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(IniFile::parseInteger(text), expected) << qPrintable(text);
}

// A save that would write the bytes already there leaves the file alone;
// any difference, line ends and spacing included, is written as before.
TEST(IniFile, SaveChangesWritesOnlyWhatDiffers)
{
    struct Case {
        const char *name;
        // written tells whether the file must be replaced; after is the expected content either
        // way.
        const char *before; // nullptr: no file
        const char *key, *value;
        bool written;
        const char *after;
    };
    const Case cases[] = {
        {"same value", "[A]\r\nk=1\r\n", "k", "1", false, "[A]\r\nk=1\r\n"},
        {"same value, LF line ends", "[A]\nk=1\n", "k", "1", true, "[A]\r\nk=1\r\n"},
        {"same value, spaced", "[A]\r\nk = 1\r\n", "k", "1", true, "[A]\r\nk=1\r\n"},
        {"no last line end", "[A]\r\nk=1", "k", "1", true, "[A]\r\nk=1\r\n"},
        {"new value", "[A]\r\nk=1\r\n", "k", "2", true, "[A]\r\nk=2\r\n"},
        {"new key", "[A]\r\nk=1\r\n", "j", "1", true, "[A]\r\nk=1\r\nj=1\r\n"},
        {"no file", nullptr, "k", "1", true, "[A]\r\nk=1\r\n"},
    };
    for (const Case &c : cases) {
        // A separate temporary folder per case keeps each before-file independent.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        // Stays 0 when there is no earlier file; the check below treats that case as written
        // anyway.
        ino_t inode = 0;
        if (c.before) {
            writeAll(path, c.before);
            struct stat st {};
            // Records the inode before saving, so a replacement file can be detected afterwards.
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            inode = st.st_ino;
        }
        IniFile ini(path);
        ini.writeString(QStringLiteral("A"), QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        ini.saveChanges();
        EXPECT_EQ(readAll(path), QByteArray(c.after)) << c.name;
        // A write goes through a new file renamed over the old one.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << c.name;
        // A new inode means a new file was renamed over the old one. The same inode means the file
        // was left untouched.
        EXPECT_EQ(!c.before || st.st_ino != inode, c.written) << c.name;
    }
}

} // namespace
