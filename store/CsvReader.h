#pragma once
// The cells of a CSV file as spreadsheets write it (RFC 4180): a header row,
// then one record a row; a cell in double quotes may hold the separator, line
// breaks and doubled quotes. The separator, comma or semicolon, is the one the
// header row uses. UTF-8 (its BOM skipped), or UTF-16 with its BOM; CR LF, LF
// or CR end a row.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct CsvRecord {
    // As a spreadsheet numbers it: the header is row 1, and a quoted line
    // break does not start a row.
    int row = 0;
    QStringList cells;
    // Why the row cannot be read as cells; empty when it can.
    QString error;

    bool IsBlank() const;
};

struct CsvTable {
    // Why the file cannot be read at all; nothing else is set then.
    QString error;
    QChar separator;
    QStringList header; // trimmed
    std::vector<CsvRecord> records; // the rows below the header
};

class CsvReader {
public:
    // A list of debts is far smaller; a larger file is refused, not cut.
    static constexpr qint64 MaxBytes = 8 * 1024 * 1024;
    static constexpr int MaxRows = 10'000; // below the header

    static CsvTable ReadFile(const QString &path);
    static CsvTable Parse(const QByteArray &bytes);
};
