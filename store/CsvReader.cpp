/*
 * Turns the bytes of a CSV file into a CsvTable. ReadFile reads at most MaxBytes + 1 bytes and
 * hands them to Parse. Parse decodes the text, picks the separator from the header row, and splits
 * the text into records with one character-by-character state machine. A refusal of the whole file
 * comes back as a CsvTable that carries only an error, built by failed. A fault confined to one
 * row is kept in that record's error, so the caller can report that row and still read the others.
 */
#include "store/CsvReader.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

namespace {

CsvTable failed(const QString &why)
{
    CsvTable t;
    t.error = why;
    return t;
}

QString tooLarge()
{
    // With MaxBytes at 8 * 1024 * 1024, the division gives the whole number 8 for the message.
    return QStringLiteral("The file is larger than %1 MB; a list of debts is far smaller. Nothing was read.")
        .arg(CsvReader::MaxBytes / (1024 * 1024));
}

QString noHeader()
{
    return QStringLiteral("The first row must name the columns, separated by commas or semicolons.");
}

QString tooManyRows()
{
    // The English locale groups the digits, so 10000 reads as 10,000 whatever the system locale
    // is.
    return QStringLiteral("The file has more than %1 rows below its header; a list of debts is far shorter. "
                          "Nothing was read.")
        .arg(QLocale(QLocale::English).toString(CsvReader::MaxRows));
}

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Commas and semicolons of the first row, outside quotes.
std::pair<int, int> headerSeparators(const QString &text)
{
    // Counting stops at the first line end outside quotes. A doubled quote toggles twice and so
    // leaves the state as it was. For example, "a,b";c gives 0 commas and 1 semicolon.
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && isLineEnd(c))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return {commas, semicolons};
}

} // namespace

bool CsvRecord::IsBlank() const
{
    // A row with a fault is never blank, so it is still reported rather than skipped. Every record
    // has at least one cell, because endRecord always ends a cell.
    for (const QString &c : cells)
        if (!c.trimmed().isEmpty())
            return false;
    return error.isEmpty();
}

CsvTable CsvReader::ReadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, f.errorString()));
    // One byte more than allowed tells a file that is too large.
    const QByteArray bytes = f.read(MaxBytes + 1);
    // Checked before the read error, so an oversized file gets the size message.
    if (bytes.size() > MaxBytes)
        return failed(tooLarge());
    if (f.error() != QFileDevice::NoError)
        return failed(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, f.errorString()));
    return Parse(bytes);
}

CsvTable CsvReader::Parse(const QByteArray &bytes)
{
    // Repeats ReadFile's limit for callers that pass bytes directly.
    if (bytes.size() > MaxBytes)
        return failed(tooLarge());
    // A BOM says UTF-16; anything else must be UTF-8, never guessed.
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    QString text = decode(bytes);
    // The decoder flags invalid sequences, so a file in another encoding is refused instead of
    // being read with replacement characters.
    if (decode.hasError())
        return failed(QStringLiteral("The file is not UTF-8 text. Save it from the spreadsheet as \"CSV UTF-8\" "
                                     "and import that file."));
    // Drops a byte-order mark that reached the text, so it cannot become part of the first
    // column's name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.contains(QChar(0)))
        return failed(QStringLiteral("The file holds binary data, not text: it is no CSV file."));
    if (text.trimmed().isEmpty())
        return failed(QStringLiteral("The file is empty."));

    const auto [commas, semicolons] = headerSeparators(text);
    // Only the first row decides the separator. A separator inside a quoted header name is not
    // counted.
    if (commas > 0 && semicolons > 0)
        return failed(QStringLiteral("The first row has both commas and semicolons outside quotes, so it cannot be "
                                     "told which one separates the columns. Put the column names that contain "
                                     "one of them in double quotes."));
    // A single-column file has no separator here and is refused.
    if (commas == 0 && semicolons == 0)
        return failed(noHeader());

    CsvTable t;
    t.separator = commas > 0 ? QChar(u',') : QChar(u';');
    std::vector<CsvRecord> rows;
    CsvRecord record;
    // The header is row 1, and every endRecord advances the number by one.
    record.row = 1;
    QString cell;
    bool quoted = false;    // inside a quoted cell
    bool wasQuoted = false; // the cell's closing quote has passed
    int quoteRow = 0;
    // Keeps only the first fault of a row, so the message names the earliest problem.
    const auto fault = [&record](const QString &why) {
        if (record.error.isEmpty())
            record.error = why;
    };
    const auto endCell = [&] {
        record.cells << cell;
        cell.clear();
        wasQuoted = false;
    };
    // The next number is taken before record is moved from and then reset.
    const auto endRecord = [&] {
        endCell();
        const int next = record.row + 1;
        rows.push_back(std::move(record));
        record = CsvRecord{};
        record.row = next;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // Inside quotes, separators and line ends belong to the cell, and a doubled quote becomes
        // one quote. For example, "say ""hi""" reads as say "hi".
        if (quoted) {
            if (c != u'"') {
                cell += c;
            } else if (i + 1 < n && text.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else {
                quoted = false;
                wasQuoted = true;
            }
            continue;
        }
        if (c == t.separator) {
            endCell();
        } else if (isLineEnd(c)) {
            // CR LF ends one row, not two; a lone CR or LF also ends a row.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            // rows includes the header, hence MaxRows + 1. Checking here stops the parse early.
            if (int(rows.size()) > MaxRows + 1)
                return failed(tooManyRows());
        } else if (c == u'"' && cell.isEmpty() && !wasQuoted) {
            quoted = true;
            quoteRow = record.row;
        } else {
            // After a fault the character is still kept and parsing goes on, so the following rows
            // keep their numbers and cells.
            if (c == u'"')
                fault(QStringLiteral("A quotation mark inside a cell must be in a cell that starts with one, "
                                     "written twice (\"\")."));
            else if (wasQuoted)
                fault(QStringLiteral("Text follows the closing quotation mark of a quoted cell."));
            cell += c;
        }
    }
    if (quoted)
        return failed(QStringLiteral("A quotation mark opened in row %1 is never closed, so the rest of the file "
                                     "cannot be read.")
                          .arg(quoteRow));
    // The last row needs no line end.
    if (!cell.isEmpty() || wasQuoted || !record.cells.isEmpty())
        endRecord();
    if (int(rows.size()) > MaxRows + 1)
        return failed(tooManyRows());

    // rows is never empty here, because the separator counted in the first row ends at least one
    // cell.
    const CsvRecord &header = rows.front();
    if (!header.error.isEmpty())
        return failed(QStringLiteral("The first row cannot be read: %1").arg(header.error));
    for (const QString &name : header.cells)
        t.header << name.trimmed();
    // A header such as ", ," names no column at all.
    if (t.header.join(QString()).isEmpty())
        return failed(noHeader());
    // The header is not a record.
    t.records.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
    return t;
}
