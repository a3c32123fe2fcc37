/*
 * A date box edited by the month. The arrows and Page keys step whole months, and typing reads
 * "3/2025", "March 2025" or "Mar. 2025". The day is carried over and clamped to the new month, and
 * the day that was clamped is kept for the next step. validate, dateTimeFromText and Unread all
 * read the text through ReadMonth and WithDay. Text that cannot be read is left as it is and
 * exposed through m_unread, which is cleared whenever the date changes.
 */
#include "ui/widgets/TMonthEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// A trailing period is dropped from each of the four locale forms, so "Jan." matches "Jan". With
// prefixOnly set, a partly typed word is enough to match.
bool monthNameMatches(const QLocale &locale, int month, const QString &word, bool prefixOnly)
{
    const QString names[] = {locale.monthName(month, QLocale::LongFormat), locale.monthName(month, QLocale::ShortFormat),
                             locale.standaloneMonthName(month, QLocale::LongFormat),
                             locale.standaloneMonthName(month, QLocale::ShortFormat)};
    for (QString name : names) {
        if (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        if (prefixOnly ? name.startsWith(word, Qt::CaseInsensitive) : name.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Returns 1 to 12, or 0 when no month is named.
int monthNamed(const QLocale &locale, const QString &word)
{
    for (int m = 1; m <= 12; ++m)
        if (monthNameMatches(locale, m, word, false))
            return m;
    return 0;
}

bool startsSomeMonthName(const QLocale &locale, const QString &word)
{
    for (int m = 1; m <= 12; ++m)
        if (monthNameMatches(locale, m, word, true))
            return true;
    return false;
}

} // namespace

TMonthEdit::TMonthEdit(QWidget *parent)
    : TDateBox(parent)
{
    // A new date means the text was read, so nothing is left unread.
    connect(this, &QDateEdit::dateChanged, this, [this] { m_unread.clear(); });
}

QDate TMonthEdit::ReadMonth(const QString &text) const
{
    static const QRegularExpression numeric(QStringLiteral("^\\s*(\\d{1,2})\\s*/\\s*(\\d{4})\\s*$"));
    static const QRegularExpression named(QStringLiteral("^\\s*(\\p{L}+)\\.?\\s+(\\d{4})\\s*$"));
    int month = 0;
    int year = 0;
    if (const QRegularExpressionMatch m = numeric.match(text); m.hasMatch()) {
        month = m.captured(1).toInt();
        year = m.captured(2).toInt();
    } else if (const QRegularExpressionMatch n = named.match(text); n.hasMatch()) {
        month = monthNamed(locale(), n.captured(1));
        year = n.captured(2).toInt();
    }
    if (month < 1 || month > 12)
        return {};
    // Day 1 only marks the month; WithDay supplies the real day.
    return QDate(year, month, 1);
}

QDate TMonthEdit::WithDay(const QDate &month) const
{
    // The remembered day counts only while the date is still the one a step produced. From Jan 31
    // a step gives Feb 28 and stores 31, and the next step gives Mar 31.
    const int day = date() == m_dayFor ? m_day : date().day();
    return QDate(month.year(), month.month(), qMin(day, month.daysInMonth()));
}

QDate TMonthEdit::Stepped(int months) const
{
    // Starting from the first of the month means addMonths has no day to clamp. The result is
    // invalid past QDate's range.
    const QDate first = QDate(date().year(), date().month(), 1).addMonths(months);
    return first.isValid() ? WithDay(first) : QDate();
}

bool TMonthEdit::Shown() const
{
    const bool special = !specialValueText().isEmpty() && date() == minimumDate();
    // True while the line edit holds exactly the current date's text, or the special text at the
    // minimum date, which means nothing has been typed.
    return lineEdit()->text() == (special ? specialValueText() : textFromDateTime(dateTime()));
}

void TMonthEdit::stepBy(int steps)
{
    // As far as the range allows, in whole months.
    for (; steps != 0; steps += steps > 0 ? -1 : 1) {
        const QDate to = Stepped(steps);
        if (to.isValid() && to >= minimumDate() && to <= maximumDate()) {
            // The day is read before setDate changes date().
            const int day = date() == m_dayFor ? m_day : date().day();
            setDate(to);
            m_day = day;
            m_dayFor = to;
            // Selecting the text means the next keystroke replaces it.
            lineEdit()->selectAll();
            return;
        }
    }
}

QAbstractSpinBox::StepEnabled TMonthEdit::stepEnabled() const
{
    if (isReadOnly())
        return {};
    StepEnabled on;
    const QDate up = Stepped(1);
    const QDate down = Stepped(-1);
    if (up.isValid() && up <= maximumDate())
        on |= StepUpEnabled;
    if (down.isValid() && down >= minimumDate())
        on |= StepDownEnabled;
    return on;
}

QValidator::State TMonthEdit::validate(QString &input, int &) const
{
    const QString text = input.trimmed();
    // An empty box is Intermediate, so it can be cleared and typed again.
    if (text.isEmpty())
        return QValidator::Intermediate;
    if (!specialValueText().isEmpty() && text == specialValueText())
        return QValidator::Acceptable;
    if (const QDate month = ReadMonth(text); month.isValid()) {
        const QDate d = WithDay(month);
        // Outside the range it is not read, rather than moved into it.
        return d >= minimumDate() && d <= maximumDate() ? QValidator::Acceptable : QValidator::Intermediate;
    }
    // What can still become one of the forms read.
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,2})(\\s*/\\s*\\d{0,4})?$"));
    static const QRegularExpression named(QStringLiteral("^(\\p{L}+)(\\.?)(\\s+\\d{0,4})?$"));
    if (const QRegularExpressionMatch m = numeric.match(text); m.hasMatch()) {
        const QString digits = m.captured(1);
        const int month = digits.toInt();
        // Two digits outside 1 to 12 can never be a month, so "13" is Invalid. "0" and "1" can
        // still grow into "09" or "12".
        return digits.size() == 2 && (month < 1 || month > 12) ? QValidator::Invalid : QValidator::Intermediate;
    }
    if (const QRegularExpressionMatch n = named.match(text); n.hasMatch()) {
        const bool whole = n.capturedLength(2) > 0 || n.capturedLength(3) > 0;
        // After a period or a year the word must be a whole name; a bare word need only begin one.
        // In English "Ma" is Intermediate and "Max" is Invalid.
        const bool known = whole ? monthNamed(locale(), n.captured(1)) != 0 : startsSomeMonthName(locale(), n.captured(1));
        return known ? QValidator::Intermediate : QValidator::Invalid;
    }
    return QValidator::Invalid;
}

void TMonthEdit::fixup(QString &) const
{
    // Nothing is guessed: text not read stays unread.
}

QDateTime TMonthEdit::dateTimeFromText(const QString &text) const
{
    if (!specialValueText().isEmpty() && text.trimmed() == specialValueText())
        return minimumDateTime();
    const QDate month = ReadMonth(text);
    // Text that cannot be read leaves the date where it was.
    return month.isValid() ? QDateTime(WithDay(month), time()) : dateTime();
}

QString TMonthEdit::Unread() const
{
    QString text = lineEdit()->text();
    int pos = lineEdit()->cursorPosition();
    // Empty when the text is already shown or would be read as it stands.
    return Shown() || validate(text, pos) == QValidator::Acceptable ? QString() : text;
}

void TMonthEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && mods == Qt::NoModifier) {
        event->accept();
        // The key is accepted even when read-only, so it does not move on to anything else.
        if (!isReadOnly())
            stepBy(key == Qt::Key_PageUp ? 12 : -12);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Looked at before the date edit puts back the month it shows; kept
        // after it, as it announces that month as a change.
        const QString unread = Unread();
        TDateBox::keyPressEvent(event);
        // Set after the call, because the base may put back the shown month, and that date change
        // clears m_unread.
        m_unread = unread;
        return;
    }
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint()
                       && !(mods & ~Qt::ShiftModifier);
    if (typed || key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        // What is typed replaces the month shown, in any of the forms read;
        // the date edit's own handling would take a '/' or a space as a jump
        // to its next part.
        if (Shown() && !isReadOnly())
            lineEdit()->selectAll();
        // Skips QDateEdit's section handling, so the whole text is edited as plain text.
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    TDateBox::keyPressEvent(event);
}

void TMonthEdit::focusOutEvent(QFocusEvent *event)
{
    // Known to the handlers of editingFinished, which the date edit sends
    // from inside its own focus-out, and kept after it.
    const QString unread = Unread();
    m_unread = unread;
    TDateBox::focusOutEvent(event);
    // Set again after the base's focus-out, which can commit a date and so clear it through
    // dateChanged.
    m_unread = unread;
}
