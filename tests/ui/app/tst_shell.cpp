// The message boxes and the single-instance hand-over, with real widgets.
#include "ui/widgets/MsgDialogs.h"
#include "ui/app/SingleInstance.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// A Qt Test object whose private slots are the tests, with init run before each; the fields hold
// what pressInNextBox saw in the last box, for the test to read once the dialog call returns.
class TestShell : public QObject {
    Q_OBJECT

    // Presses a key in the next box that opens; records what the box showed.
    void pressInNextBox(const std::vector<int> &keys)
    {
        // The dialog calls block in their own modal loop, so the presses must be queued before the
        // call; a zero-delay single shot runs on whichever event loop spins next, which is the
        // box's.
        QTimer::singleShot(0, this, [this, keys] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // If no message box is modal yet, the lambda queues itself again and retries on a
            // later pass.
            if (!box) {
                pressInNextBox(keys);
                return;
            }
            // Read before any key is pressed, because a key that closes the box ends the chance to
            // see it.
            shownText = box->text();
            shownIcon = box->icon();
            for (int k : keys) {
                QTest::keyClick(box, Qt::Key(k));
                if (!box->isVisible())
                    break;
                // Reaching here after Escape means the box stayed visible, which
                // yesNoIgnoresEscape requires.
                if (k == Qt::Key_Escape)
                    stillOpenAfterEscape = true;
            }
        });
    }

    QString shownText;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    bool stillOpenAfterEscape = false;

private slots:
    // Drops any hook an earlier test installed, so the next dialogs appear as real boxes, and
    // resets the Escape flag.
    void init()
    {
        SetMsgDialogHook(nullptr);
        stillOpenAfterEscape = false;
    }

    void yesNoCancelAnswers_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::addRow("Enter takes Yes") << int(Qt::Key_Return) << 6;
        QTest::addRow("Escape cancels") << int(Qt::Key_Escape) << 2;
        QTest::addRow("N says No") << int(Qt::Key_N) << 7;
    }
    void yesNoCancelAnswers()
    {
        QFETCH(int, key);
        QFETCH(int, answer);
        pressInNextBox({key});
        // The message is passed with CRLF line ends, and the box must show it with LF only.
        QCOMPARE(KxMsgDialogYNC(QStringLiteral("Information has changed.\r\nWould you like to save these changes?"), mkConfirmation), answer);
        QCOMPARE(shownText, QStringLiteral("Information has changed.\nWould you like to save these changes?"));
        QCOMPARE(shownIcon, QMessageBox::Question);
    }

    void yesNoIgnoresEscape()
    {
        pressInNextBox({Qt::Key_Escape, Qt::Key_N});
        QCOMPARE(KxMsgDialogYN(QStringLiteral("Delete?"), mkWarning), 7);
        QVERIFY(stillOpenAfterEscape);
        QCOMPARE(shownIcon, QMessageBox::Warning);
    }

    void kindsAndFormat()
    {
        pressInNextBox({Qt::Key_Return});
        KxMsgDialog(QStringLiteral("note"), mkInformation);
        QCOMPARE(shownIcon, QMessageBox::Information);

        pressInNextBox({Qt::Key_Return});
        // %s is replaced by the third argument and CRLF again becomes LF, so the shown text ends
        // with 31.25 on its own line.
        KxMsgDialogFmt(QStringLiteral("Sorry, that Payment is too low and cannot be used.\r\n"
                                      "Please enter a value greater than or equal to %s."),
                       mkError, QStringLiteral("31.25"));
        QCOMPARE(shownIcon, QMessageBox::Critical);
        QVERIFY(shownText.endsWith(QStringLiteral("\nPlease enter a value greater than or equal to 31.25.")));
    }

    // With a hook installed, the call returns the hook's value and passes the request to it, with
    // LF line ends and mbYesNo buttons, without a box becoming modal.
    void hookAnswersWithoutAWindow()
    {
        TMsgRequest seen{};
        SetMsgDialogHook([&](const TMsgRequest &r) {
            seen = r;
            return 7;
        });
        QCOMPARE(KxMsgDialogYN(QStringLiteral("a\r\nb"), mkWarning), 7);
        QCOMPARE(seen.text, QStringLiteral("a\nb"));
        QCOMPARE(seen.buttons, mbYesNo);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
    }

    void secondInstanceRestoresTheFirstWindow()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        const QString folder = runtime.filePath(QStringLiteral("data"));
        QLabel window(QStringLiteral("Orvessa"));
        window.showMinimized();
        // The || true stops a platform that never exposes a minimized window from failing the
        // test.
        QVERIFY(QTest::qWaitForWindowExposed(&window) || true);

        TSingleInstance first(QStringLiteral("Talmaro.Orvessa"), folder);
        QVERIFY(first.CheckSingleInstance());
        first.StartListening(&window);
        QSignalSpy activated(&first, &TSingleInstance::activationRequested);

        TSingleInstance second(QStringLiteral("Talmaro.Orvessa"), folder);
        // The second finds the first holding the name and folder, so it returns false. The first's
        // signal comes through the event loop, so QTRY_COMPARE keeps processing events until the
        // count reaches one.
        QVERIFY(!second.CheckSingleInstance());
        QTRY_COMPARE(activated.count(), 1);
        QVERIFY(!window.isMinimized());

        // A different data folder is a different instance.
        TSingleInstance other(QStringLiteral("Talmaro.Orvessa"), runtime.filePath(QStringLiteral("elsewhere")));
        QVERIFY(other.CheckSingleInstance());

        // Released, the name is free again.
        first.ReleaseSingleInstance();
        // Built after the release with the same name and folder, the new instance must now win the
        // check.
        TSingleInstance third(QStringLiteral("Talmaro.Orvessa"), folder);
        QVERIFY(third.CheckSingleInstance());
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
