/*
 * Holds an INI file as a list of lines, read once, and edits that list in place so untouched lines
 * survive a save. Lookups scan from a section header to the next header, match names
 * case-insensitively and take the first match. The raw bytes read are kept, so saveChanges can
 * skip the write when the regenerated text is byte for byte the same. Saving writes the whole text
 * through a QSaveFile and throws std::runtime_error with the system's reason on any failure.
 */
#include "base/IniFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <limits>
#include <stdexcept>

namespace {

// A section line is any trimmed line of at least two characters framed by brackets; "[]" passes
// with an empty name.
bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool splitKey(const QString &line, QString *key, QString *value)
{
    const int eq = line.indexOf(u'=');
    // A line without '=' or starting with it is not a key line; the key ends at the first '=', so
    // a value may itself contain '='.
    if (eq <= 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    // A key made only of blanks is rejected.
    return !key->isEmpty();
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    QFile f(path);
    // A missing file leaves m_exists false and no lines, so the first saveChanges writes it.
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2\nCheck that you can read and write it, or move it "
                                                "away to start with the shipped settings, then start again.")
                                     .arg(path, f.errorString())
                                     .toStdString());
    m_exists = true;
    m_read = f.readAll();
    QString text = QString::fromUtf8(m_read);
    // CR LF is folded to LF so both line ends split alike; save writes CR LF back.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines = text.split(u'\n');
    // Drops the empty piece after a final newline: "a\r\nb\r\n" gives ["a","b"], which text()
    // turns back into the same bytes, so nothing is rewritten.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

int IniFile::findSection(const QString &section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i)
        if (isSectionLine(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    QString k;
    // The scan stops at the next section header, so a key of a later section is never found.
    for (int i = sectionLine + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i)
        if (splitKey(m_lines[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<QString> IniFile::readString(const QString &section, const QString &key) const
{
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    QString name, value;
    // The value is trimmed; a key with nothing after '=' gives an empty string, not nullopt.
    splitKey(m_lines[k], &name, &value);
    return value;
}

std::optional<int> IniFile::parseInteger(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    // "$1F" and "0x1F" both read as hexadecimal, giving 31; anything else is read as decimal.
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Values outside the 32-bit range, e.g. 3000000000, give nullopt rather than wrapping.
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

int IniFile::readInteger(const QString &section, const QString &key, int fallback) const
{
    const auto s = readString(section, key);
    if (!s)
        return fallback;
    return parseInteger(*s).value_or(fallback);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Written as key=value with no blanks; a replaced line loses any spacing it had around '='.
    const QString line = key + u'=' + value;
    int s = findSection(section);
    if (s < 0) {
        // A new section and its key are appended at the end of the file.
        m_lines << u'[' + section + u']' << line;
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        m_lines[k] = line;
        return;
    }
    // New keys go after the section's last non-blank line.
    int insertAt = s + 1;
    // E.g. section header at index 4, keys at 5 and 6, a blank at 7, next header at 8: insertAt
    // ends at 7, so the new key goes before the blank.
    for (int i = s + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i)
        if (!m_lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    m_lines.insert(insertAt, line);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

QByteArray IniFile::text() const
{
    QByteArray out;
    for (const QString &l : m_lines) {
        out += l.toUtf8();
        // Every line, the last one included, ends in CR LF.
        out += "\r\n";
    }
    return out;
}

void IniFile::saveChanges() const
{
    // A file that did not exist when read is written even when it would be empty.
    if (!m_exists || text() != m_read)
        save();
}

void IniFile::save() const
{
    QSaveFile f(m_path);
    // Unbuffered: a buffered write that fails only at the flush inside
    // commit() would go unnoticed, and an empty file would replace the old.
    auto fail = [&](const QString &reason) {
        // Cancelling drops the temporary file, so the file already on disk stays as it was.
        f.cancelWriting();
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(m_path, reason).toStdString());
    };
    // errno is cleared before each call so an earlier value is not reported as the reason; when
    // the call leaves it at zero, QSaveFile's own error text is used.
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(errno ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString());
    const QByteArray out = text();
    // write may take fewer bytes than asked; the loop resumes where it stopped, and a count of
    // zero or less is treated as failure.
    for (qsizetype done = 0; done < out.size();) {
        errno = 0;
        const qint64 n = f.write(out.constData() + done, out.size() - done);
        if (n <= 0)
            fail(errno ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString());
        done += n;
    }
    errno = 0;
    // commit replaces the target with the temporary file; until it succeeds the old file is
    // intact.
    if (!f.commit())
        fail(errno ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString());
}
