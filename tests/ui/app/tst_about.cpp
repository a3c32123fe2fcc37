// The about boxes: texts and colours by theme, hover look of the links, the
// keys that close the box, the addresses the links hand over, and the modal
// show-and-free cycle.
#include "FocusContrast.h"
#include "ui/app/AboutWidgets.h"
#include "ui/widgets/Theme.h"
#include "base/Links.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/TdmImages.h"
#include "ui/app/TfAbout.h"
#include "ui/app/TfAboutNew.h"
#include "ui/widgets/TitleBar.h"
#include "ui/widgets/UrlOpener.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

// Lets TkxThemeStyle serve as a QTest data column, so themeColours and compactBox can QFETCH a
// theme per row.
Q_DECLARE_METATYPE(TkxThemeStyle)

namespace {

// Polishing first applies the theme and any application style sheet, so the palette read here is
// the one the widget paints with. Reading the widget's own foreground role gives the colour its
// text actually uses, whatever role that is.
QColor textColor(QWidget *w)
{
    w->ensurePolished();
    return w->palette().color(w->foregroundRole());
}

// Every website link starts with kSite. The new box's links also append kTracking followed by the
// spot the link sits in, either about_box_left or about_box_right.
const QString kSite = QString::fromLatin1(TAppinfo::WebSiteUrl);
const QString kTracking = QStringLiteral("utm_source=orvessa_retail&utm_medium=software&utm_campaign=app_links&utm_content=");

} // namespace

// Each test shows a real about box and inspects its widgets. Link activations never reach a
// browser: the open-URL hook collects each address in `opened`, and the tests compare against it.
class TstAbout : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole run. The images stay alive until the object goes. The hook reports
    // every address as opened, so a link behaves as if the browser started.
    void initTestCase()
    {
        images = std::make_unique<TdmImages>();
        SetOpenUrlHook([this](const QString &url) {
            opened << url;
            return true;
        });
    }
    // Removes the hook so that nothing calls into this object's `opened` list after the run ends.
    void cleanupTestCase() { SetOpenUrlHook(nullptr); }
    // Each test starts with no recorded addresses and the light theme, because themeColours and
    // compactBox switch the theme and rows must not inherit it.
    void init()
    {
        opened.clear();
        Theme::Set(tsLight);
    }

    // Checks the new box before it is shown for its fixed size, tool-window flags and texts, then
    // checks focus and geometry after it is shown.
    void layoutAndTexts()
    {
        TfAboutNew box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About Orvessa"));
        QCOMPARE(box.size(), QSize(690, 520));
        QVERIFY(box.windowFlags() & Qt::Tool);
        // The title bar must offer no close, minimise, maximise or system menu, so the box closes
        // only through its own button and keys.
        QVERIFY(!(box.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
        QCOMPARE(box.Button1->text(), QStringLiteral("OK"));
        QCOMPARE(box.Label1->text(), QStringLiteral("Orvessa"));
        QCOMPARE(box.Label2->text(), QStringLiteral("Version 35.6"));
        QCOMPARE(box.Label3->text(), QStringLiteral("Built for Clarity"));
        QCOMPARE(box.Label4->text(), QStringLiteral("Private by Design"));
        QCOMPARE(box.Label5->text(), QStringLiteral("Has Orvessa helped you?"));
        QCOMPARE(box.Text2->text(), QStringLiteral("Compare payoff strategies, test extra payments, and see how\n"
                                                   "your choices can change your payoff date."));
        QCOMPARE(box.Text3->text(), QStringLiteral("Your plan stays on your computer. Orvessa does not require\n"
                                                   "a cloud account to build or manage your payoff plan."));
        QVERIFY(box.Text1->text().contains(QStringLiteral("Talmaro")));
        QCOMPARE(box.Text1->height(), 100);
        QCOMPARE(box.lblNotice->text(), TAppinfo::NoticeText());
        QCOMPARE(box.lblWebsite->text(), QStringLiteral("www.talmaro.example"));
        QVERIFY(!box.Image2->pixmap().isNull());

        // lblWebsite has no text entry here because its text was already compared with the bare
        // site name above; its hint and cursor are still checked.
        const struct {
            TLinkLabel *label;
            const char *text;
            const char *hint;
        } links[] = {
            {box.lblWeBelieve, "We Believe", "Read what Orvessa stands for."},
            {box.lblShareYourStory_01, "Share Your Story", "Tell us how Orvessa helped you."},
            {box.lblContactSupport, "Contact Support", "Open an email to Orvessa support."},
            {box.lblShareYourStory_02, "Share your story.", "Tell us how Orvessa helped you."},
            {box.lblWebsite, nullptr, "Visit the Orvessa website."},
        };
        for (const auto &l : links) {
            if (l.text)
                QCOMPARE(l.label->text(), QLatin1String(l.text));
            QCOMPARE(l.label->toolTip(), QLatin1String(l.hint));
            QCOMPARE(l.label->cursor().shape(), Qt::PointingHandCursor);
        }

        // Focus and widget positions are only settled once the box is shown and exposed, so the
        // order checks wait until then.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.focusWidget(), box.Button1);
        // The four left links stack below the logo, in order.
        QVERIFY(box.Image2->geometry().bottom() < box.lblWebsite->geometry().top());
        QVERIFY(box.lblWebsite->y() < box.lblWeBelieve->y());
        QVERIFY(box.lblWeBelieve->y() < box.lblShareYourStory_01->y());
        QVERIFY(box.lblShareYourStory_01->y() < box.lblContactSupport->y());
        QCOMPARE(box.rectLeft->width(), 160);
        QCOMPARE(box.rectBottom->height(), 50);
    }

    // The colours are compared as full RGBA values, so a panel or strip that should be transparent
    // differs from an opaque one of the same hue.
    void themeColours_data()
    {
        QTest::addColumn<TkxThemeStyle>("theme");
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("bottom");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("link");
        QTest::addColumn<QColor>("hover");
        QTest::addRow("light") << tsLight << QColor::fromRgba(0xFFFFFFFF) << QColor::fromRgba(0x00000000)
                               << QColor::fromRgba(0xFF000000) << QColor::fromRgba(0xFF2F80C8) << QColor::fromRgba(0xFFF57707);
        QTest::addRow("dark") << tsDark << QColor::fromRgba(0x00000000) << QColor::fromRgba(0x33000000)
                              << QColor::fromRgba(0xFFFFFFFF) << QColor::fromRgba(0xFF6495ED) << QColor::fromRgba(0xFFFFB86B);
    }

    // Each link goes through a full hover cycle: entering shows the hover colour with an
    // underline, and leaving restores the link colour without one. The grey application sheet
    // checks that the box's own colours take precedence.
    void themeColours()
    {
        QFETCH(TkxThemeStyle, theme);
        QFETCH(QColor, panel);
        QFETCH(QColor, bottom);
        QFETCH(QColor, text);
        QFETCH(QColor, link);
        QFETCH(QColor, hover);
        Theme::Set(theme);
        // A theme sheet that colours every label must not win over the box's colours.
        qApp->setStyleSheet(QStringLiteral("QWidget { color: #808080; }"));
        TfAboutNew box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.rectLeft->Fill().rgba(), panel.rgba());
        QCOMPARE(box.rectRight->Fill().rgba(), panel.rgba());
        QCOMPARE(box.rectBottom->Fill().rgba(), bottom.rgba());
        for (QLabel *l : {box.Text1, box.Text2, box.Text3})
            QCOMPARE(textColor(l), text);

        for (TLinkLabel *l : {box.lblWebsite, box.lblWeBelieve, box.lblShareYourStory_01, box.lblContactSupport,
                              box.lblShareYourStory_02}) {
            QCOMPARE(textColor(l), link);
            QVERIFY(!l->font().underline());
            // The enter event is sent straight to the label, so the hover look does not depend on
            // where the real cursor is.
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), l->mapToGlobal(QPointF(2, 2)));
            QCoreApplication::sendEvent(l, &enter);
            QCOMPARE(textColor(l), hover);
            QVERIFY(l->font().underline());
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(l, &leave);
            QCOMPARE(textColor(l), link);
            QVERIFY(!l->font().underline());
        }
        // Clears the grey sheet; qApp's style sheet persists between tests and would otherwise
        // colour every later box.
        qApp->setStyleSheet(QString());
    }

    // Each row names the widget that gets the key, by object name; "fAboutNew" matches the box's
    // own object name, so those rows send the key to the box itself. "closes" and "opens" are
    // never both true.
    void keysClose_data()
    {
        QTest::addColumn<QString>("focusOn");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("opens");
        for (const char *target : {"Button1", "fAboutNew"}) {
            QTest::addRow("%s Return", target) << QString::fromLatin1(target) << int(Qt::Key_Return) << true << false;
            QTest::addRow("%s Enter", target) << QString::fromLatin1(target) << int(Qt::Key_Enter) << true << false;
            QTest::addRow("%s Escape", target) << QString::fromLatin1(target) << int(Qt::Key_Escape) << true << false;
        }
        // A link with the focus opens on Enter, as a click does.
        QTest::addRow("lblWebsite Return") << QStringLiteral("lblWebsite") << int(Qt::Key_Return) << false << true;
        QTest::addRow("lblWebsite Enter") << QStringLiteral("lblWebsite") << int(Qt::Key_Enter) << false << true;
        QTest::addRow("lblWebsite Escape") << QStringLiteral("lblWebsite") << int(Qt::Key_Escape) << true << false;
        // Space presses the focused OK button and closes the box. A letter key or Tab changes
        // nothing and opens no link.
        QTest::addRow("Button1 Space") << QStringLiteral("Button1") << int(Qt::Key_Space) << true << false;
        QTest::addRow("Button1 A") << QStringLiteral("Button1") << int(Qt::Key_A) << false << false;
        QTest::addRow("fAboutNew Tab") << QStringLiteral("fAboutNew") << int(Qt::Key_Tab) << false << false;
    }

    // keyClick delivers the key directly to the chosen widget. Each row then checks both whether
    // the box is still visible and how many addresses the hook received.
    void keysClose()
    {
        QFETCH(QString, focusOn);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(bool, opens);
        TfAboutNew box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QWidget *target = focusOn == box.objectName() ? &box : box.findChild<QWidget *>(focusOn);
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(box.isVisible(), !closes);
        QCOMPARE(opened.size(), opens ? 1 : 0);
    }

    // Each link is a Tab stop that a screen reader knows as a link by its
    // text; Enter, Space and the reader's press action open it.
    void linksByKeyboard_data()
    {
        // Each row lists an address once, and the test expects it three times: once each for
        // Return, Space and the screen reader's press action.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("url");
        QTest::addRow("website") << "new" << "lblWebsite" << kSite + "?" + kTracking + "about_box_left";
        QTest::addRow("we believe") << "new" << "lblWeBelieve" << kSite + "about-us.asp?" + kTracking + "about_box_left#stands-for";
        QTest::addRow("story left") << "new" << "lblShareYourStory_01" << kSite + "share-your-story.asp?" + kTracking + "about_box_left";
        QTest::addRow("story right") << "new" << "lblShareYourStory_02" << kSite + "share-your-story.asp?" + kTracking + "about_box_right";
        QTest::addRow("support") << "new" << "lblContactSupport" << SupportMailLink();
        // The compact box's link hands over the bare site address, with no page or tracking query.
        QTest::addRow("compact website") << "compact" << "lblWebsite" << kSite;
    }
    // Works on both the new and the compact box through a QDialog pointer. The window must be
    // active, or Tab would not move the focus between its widgets.
    void linksByKeyboard()
    {
        QFETCH(QString, box);
        QFETCH(QString, label);
        QFETCH(QString, url);
        std::unique_ptr<QDialog> d;
        if (box == QLatin1String("new"))
            d = std::make_unique<TfAboutNew>();
        else
            d = std::make_unique<TfAbout>();
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        auto *l = d->findChild<TLinkLabel *>(label);
        QVERIFY(l);
        // Clears the focus before grabbing the reference picture, so that picture has no focus
        // frame even if the link took the focus when the box appeared.
        l->clearFocus();
        const QImage plain = Shown(l);
        // Tabs from whichever widget holds the focus, or from the dialog if none does. The limit
        // of twelve presses makes a link that is no Tab stop fail the check below instead of
        // looping forever.
        for (int i = 0; i < 12 && !l->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d.get(), Qt::Key_Tab);
        QVERIFY(l->hasFocus());
        // The focus shows as more than the underline: a frame around the link.
        QVERIFY(FrameContrast(Shown(l), plain) >= 3);

        // The accessible interface must report the Link role, take its name from the label's text,
        // and show the link as both focusable and focused.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(l);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Link);
        QCOMPARE(iface->text(QAccessible::Name), l->text());
        QVERIFY(iface->state().focusable);
        QVERIFY(iface->state().focused);

        // Return and Space each open the link once, and the press action opens it a third time.
        // None of these may close the box.
        QTest::keyClick(l, Qt::Key_Return);
        QTest::keyClick(l, Qt::Key_Space);
        QAccessibleActionInterface *act = iface->actionInterface();
        QVERIFY(act);
        QVERIFY(act->actionNames().contains(QAccessibleActionInterface::pressAction()));
        act->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened, (QStringList{url, url, url}));
        QVERIFY(d->isVisible());
    }

    // Uses the same addresses as the new box's rows in linksByKeyboard_data, so clicks and keys
    // must hand over identical URLs.
    void linkClicks_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("url");
        QTest::addRow("website") << "lblWebsite" << kSite + "?" + kTracking + "about_box_left";
        QTest::addRow("we believe") << "lblWeBelieve" << kSite + "about-us.asp?" + kTracking + "about_box_left#stands-for";
        QTest::addRow("story left") << "lblShareYourStory_01" << kSite + "share-your-story.asp?" + kTracking + "about_box_left";
        QTest::addRow("story right") << "lblShareYourStory_02" << kSite + "share-your-story.asp?" + kTracking + "about_box_right";
        QTest::addRow("support") << "lblContactSupport" << SupportMailLink();
    }

    // The click lands three pixels in and halfway down, inside the label. Afterwards exactly one
    // address must be recorded and the box must stay open.
    void linkClicks()
    {
        QFETCH(QString, label);
        QFETCH(QString, url);
        TfAboutNew box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *l = box.findChild<TLinkLabel *>(label);
        QVERIFY(l);
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, l->height() / 2));
        QCOMPARE(opened, QStringList{url});
        QVERIFY(box.isVisible());
        // A press that ends outside the label opens nothing.
        QTest::mousePress(l, Qt::LeftButton, {}, QPoint(3, 3));
        // The release point lies above and to the left of the label, so the press does not count
        // as a click and the count stays at one.
        QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(opened.size(), 1);
    }

    // Each call shows a fresh, modal box and frees it when it closes.
    void showAboutBoxIsModalAndFreed()
    {
        // Two rounds check that a second call builds and frees its own box. The zero-delay timer
        // fires from the event loop running while the modal box is open, and Escape closes that
        // box.
        for (int round = 0; round < 2; ++round) {
            QPointer<QWidget> seen;
            QTimer::singleShot(0, [&seen] {
                seen = QApplication::activeModalWidget();
                if (seen)
                    QTest::keyClick(seen, Qt::Key_Escape);
            });
            ShowAboutBox();
            // Processing pending events lets a deferred deletion run, so a box freed on close has
            // already cleared the QPointer.
            QTest::qWait(0);
            QVERIFY(seen.isNull());
        }
        // After both rounds no TfAboutNew may remain among the top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TfAboutNew *>(w));
    }

    // The light theme shows the compact box's white background rectangle, and the dark theme hides
    // it.
    void compactBox_data()
    {
        QTest::addColumn<TkxThemeStyle>("theme");
        QTest::addColumn<QColor>("link");
        QTest::addColumn<bool>("whiteBackground");
        QTest::addRow("light") << tsLight << QColor::fromRgba(0xFF0000FF) << true;
        QTest::addRow("dark") << tsDark << QColor::fromRgba(0xFF6495ED) << false;
    }

    // In the compact box, a click on the website link opens the bare site and leaves the box open.
    // A click on the version label closes the box.
    void compactBox()
    {
        QFETCH(TkxThemeStyle, theme);
        QFETCH(QColor, link);
        QFETCH(bool, whiteBackground);
        Theme::Set(theme);
        TfAbout box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QCOMPARE(box.size(), QSize(400, 274));
        QCOMPARE(box.lblProduct->text(), QStringLiteral("Orvessa"));
        QCOMPARE(box.lblVersion->text(), QStringLiteral("Version 35.6"));
        QCOMPARE(box.lblWebsite->toolTip(), QStringLiteral("Visit website"));
        QCOMPARE(box.lblWebsite->LinkColor(), link);
        QCOMPARE(!box.rectBackground->isHidden(), whiteBackground);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(textColor(box.lblWebsite), link);
        QTest::mouseClick(box.lblWebsite, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(opened, QStringList{kSite});
        QVERIFY(box.isVisible());
        QTest::mouseClick(box.lblVersion, Qt::LeftButton);
        QVERIFY(!box.isVisible());
    }

    // The click at (5, 5) on the compact box itself closes it. A failed QVERIFY inside the timer
    // only leaves the lambda, but it still records the failure.
    void showCompactAboutBoxIsModalAndFreed()
    {
        QPointer<QWidget> seen;
        QTimer::singleShot(0, [&seen] {
            seen = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<TfAbout *>(seen.data()));
            QTest::mouseClick(seen, Qt::LeftButton, {}, QPoint(5, 5));
        });
        ShowCompactAboutBox();
        QTest::qWait(0);
        QVERIFY(seen.isNull());
    }

    // Passing a null widget must be ignored for both settings.
    void titleBarIgnoresNullAndLeavesWidgetsAlone()
    {
        UseDarkTitleBar(nullptr, true);
        UseDarkTitleBar(nullptr, false);
        QWidget w;
        UseDarkTitleBar(&w, true);
#ifndef Q_OS_WIN
        // Elsewhere no native window is forced into being.
        QVERIFY(!w.testAttribute(Qt::WA_WState_Created));
#endif
    }

private:
    // Created in initTestCase and kept for the whole run, alongside the boxes shown by each test.
    std::unique_ptr<TdmImages> images;
    QStringList opened;
};

// Creates the QApplication the widgets need and runs each private slot as a test, with its _data
// slot supplying the rows.
QTEST_MAIN(TstAbout)
#include "tst_about.moc"
