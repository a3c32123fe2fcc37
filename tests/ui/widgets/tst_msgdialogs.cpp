// The real message boxes answered by keyboard: a question before something
// that cannot be undone keeps everything on Enter and on Escape.
#include "ui/widgets/MsgDialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

class TestMsgDialogs : public QObject {
    Q_OBJECT

    // Presses `key` on the box once it is open; a box that stays open after
    // it is answered No, so the test never hangs.
    int answerWith(const std::function<int()> &ask, Qt::Key key, bool *stayedOpen)
    {
        *stayedOpen = false;
        // The box runs its own event loop inside ask(), so a timer polling for it fires inside
        // that loop.
        QTimer poll;
        poll.setInterval(10);
        bool pressed = false;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The first tick that finds a box presses the key once. Any later tick that still
            // finds a box means the key left it open.
            if (!pressed) {
                pressed = true;
                QTest::keyClick(box, key);
                return;
            }
            *stayedOpen = true;
            // Clicking No closes the box, so in that case the returned answer is the click's No.
            box->button(QMessageBox::No)->click();
        });
        poll.start();
        // ask() blocks until the box closes; the timer is stopped when poll goes out of scope.
        return ask();
    }

private slots:
    void keys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stayedOpen");
        // kind 0: irreversible, 1: yes/no, 2: yes/no/cancel
        QTest::addRow("irreversible, Enter") << 0 << int(Qt::Key_Return) << mrNo << false;
        // For the irreversible question, both Enter and Escape give No.
        QTest::addRow("irreversible, Escape") << 0 << int(Qt::Key_Escape) << mrNo << false;
        QTest::addRow("yes/no, Enter") << 1 << int(Qt::Key_Return) << mrYes << false;
        // Plain yes/no: Escape leaves the box open, so the helper's No click supplies the answer.
        QTest::addRow("yes/no, Escape is no answer") << 1 << int(Qt::Key_Escape) << mrNo << true;
        QTest::addRow("yes/no/cancel, Enter") << 2 << int(Qt::Key_Return) << mrYes << false;
        QTest::addRow("yes/no/cancel, Escape") << 2 << int(Qt::Key_Escape) << mrCancel << false;
    }
    void keys()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        QFETCH(int, answer);
        QFETCH(bool, stayedOpen);
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const QString text = QStringLiteral("Are you sure you want to permanently delete the debt \"Visa\"?");
        // Indexed by kind: 0 is the safe question with a warning icon, 1 is yes/no and 2 is
        // yes/no/cancel.
        const std::function<int()> ask[] = {[&] { return KxMsgDialogYNSafe(text, mkWarning); },
                                            [&] { return KxMsgDialogYN(text, mkConfirmation); },
                                            [&] { return KxMsgDialogYNC(text, mkConfirmation); }};
        bool open = false;
        QCOMPARE(answerWith(ask[kind], Qt::Key(key), &open), answer);
        QCOMPARE(open, stayedOpen);
    }

    // The box's icon is named for a screen reader by what it means.
    void iconsHaveNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addRow("warning") << int(mkWarning) << "Warning";
        QTest::addRow("error") << int(mkError) << "Error";
        QTest::addRow("question") << int(mkConfirmation) << "Question";
        QTest::addRow("information") << int(mkInformation) << "Information";
    }
    void iconsHaveNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QStringList pictures;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped at the first box found, so the labels are read once before the box closes.
            poll.stop();
            for (QLabel *label : box->findChildren<QLabel *>()) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
                // Only visible labels with the Graphic role count, so text labels are left out,
                // and exactly one name must result.
                if (label->isVisible() && iface->role() == QAccessible::Graphic)
                    pictures << iface->text(QAccessible::Name);
            }
            // Clicking Ok closes the box so that KxMsgDialog returns.
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        KxMsgDialog(QStringLiteral("Something to say."), TMsgKind(kind));
        QCOMPARE(pictures, QStringList{name});
    }

    // A run without anyone to ask takes the safe answer.
    void scriptedRunKeepsEverything()
    {
        // With this variable set, the calls return without showing a box: the safe question
        // answers No and the plain yes/no answers Yes.
        qputenv("ORVESSA_MESSAGES_TO_STDERR", "1");
        QCOMPARE(KxMsgDialogYNSafe(QStringLiteral("Start over?"), mkConfirmation), mrNo);
        QCOMPARE(KxMsgDialogYN(QStringLiteral("Save first?"), mkConfirmation), mrYes);
        // Unset so that the variable does not reach anything run later in this process.
        qunsetenv("ORVESSA_MESSAGES_TO_STDERR");
    }
};

QTEST_MAIN(TestMsgDialogs)
#include "tst_msgdialogs.moc"
