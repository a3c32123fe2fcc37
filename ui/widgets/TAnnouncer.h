#pragma once
// Says the outcome of a command to a screen reader without taking the focus
// from where the person works. Qt 6.4 has no announcement call; screen readers
// on AT-SPI speak a notification that becomes showing, by its name. The
// announcer is that notification: no pixels, no focus, its name the text.

#include <QString>
#include <QWidget>

class TAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget *parent);

    // Said once the command that says it is over and its window is active
    // again, so the window's own return does not talk over it. A later text
    // replaces one not said yet: each command is heard once, with its outcome.
    void Say(const QString &text);

    // While one lives, nothing is said: a command's steps may say things on
    // the way that its own outcome, said last, replaces.
    class Hold {
    public:
        explicit Hold(TAnnouncer &a) : m_a(a) { ++m_a.m_holds; }
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        TAnnouncer &m_a;
    };

    // The text said last; empty before the first.
    QString Said() const { return m_said; }
    // The text waiting to be said.
    QString Pending() const { return m_pending; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void Schedule();
    void Deliver();

    QString m_pending;
    QString m_said;
    int m_holds = 0;
    bool m_scheduled = false;
};
