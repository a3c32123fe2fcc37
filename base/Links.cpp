/*
 * Builds outside addresses as text: tracked web links with fixed campaign fields, a
 * percent-encoded support mailto link, and help-page addresses chosen by control name.
 * EncodeUrlText encodes all of them from the UTF-8 bytes of the text; EncodeMailText only turns
 * its '+' blanks into %20. BuildTrackedUrl trims the address, moves any fragment behind the
 * tracking query and picks '?' or '&' from the query already there.
 */
#include "base/Links.h"

#include "base/Product.h"

#include <QHash>

#include <string_view>

namespace {

bool isBlankOrControl(QChar c)
{
    // Everything up to and including the space counts, so tabs, newlines and other control
    // characters are trimmed too.
    return c.unicode() <= 0x20;
}

QString trimmed(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlankOrControl(s[b]))
        ++b;
    while (e > b && isBlankOrControl(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Built on first use and shared by later calls; several controls may point at one page, and names
// missing here fall back in HelpTopicFor.
const QHash<QString, QString> &HelpTopics()
{
    static const QHash<QString, QString> topics = {
        {QStringLiteral("edPlanName"), QStringLiteral("plan-name")},
        {QStringLiteral("dtStartMonth"), QStringLiteral("start-month")},
        {QStringLiteral("cbPayoffStrategy"), QStringLiteral("payoff-strategy")},
        {QStringLiteral("edPledgeMoney"), QStringLiteral("pledge-money")},
        {QStringLiteral("rbDeferred"), QStringLiteral("pledge-money")},
        {QStringLiteral("rbImmediate"), QStringLiteral("pledge-money")},
        {QStringLiteral("dtOneOffDate"), QStringLiteral("oneoff-date")},
        {QStringLiteral("nbOneOffAmount"), QStringLiteral("oneoff-amount")},
        {QStringLiteral("sgPayments"), QStringLiteral("one-offs")},
        {QStringLiteral("edDebtType"), QStringLiteral("debt-type")},
        {QStringLiteral("edCreditorName"), QStringLiteral("creditor-name")},
        {QStringLiteral("edAPR"), QStringLiteral("apr")},
        {QStringLiteral("edBalance"), QStringLiteral("balance")},
        {QStringLiteral("edPayment"), QStringLiteral("payment")},
    };
    return topics;
}

} // namespace

QString GetUtmSource()
{
    return QStringLiteral("orvessa_retail");
}

QString EncodeUrlText(const QString &AText)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(AText.size() * 3);
    // toUtf8 turns a surrogate pair into one four-byte character and a lone
    // surrogate into "?", so any input gives a well-formed address.
    const QByteArray utf8 = AText.toUtf8();
    for (const char ch : utf8) {
        // Bytes are taken unsigned so UTF-8 bytes of 0x80 and above give c >> 4 within the
        // 16-entry table.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                          || (c != 0 && std::string_view("!$'()*-._@").find(char(c)) != std::string_view::npos);
        if (keep)
            out += QLatin1Char(char(c));
        else if (c == ' ')
            out += QLatin1Char('+');
        else {
            out += QLatin1Char('%');
            // E.g. "é" is UTF-8 C3 A9 and becomes %C3%A9; "&" (0x26) becomes %26.
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0xF]);
        }
    }
    return out;
}

QString EncodeMailText(const QString &AText)
{
    // Every '+' here stands for a blank, since a literal plus was already escaped to %2B.
    return EncodeUrlText(AText).replace(QLatin1Char('+'), QStringLiteral("%20"));
}

QString BuildTrackedUrl(const QString &AUrl, const QString &AContent)
{
    QString url = trimmed(AUrl);
    if (url.isEmpty())
        return QString();
    QString content = trimmed(AContent);
    // A blank content still tags the link, as "unknown".
    if (content.isEmpty())
        content = QStringLiteral("unknown");
    QString fragment;
    // The first '#' starts the fragment; it is cut off here and appended after the tracking query.
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = url.mid(hash);
        url.truncate(hash);
    }
    QString separator;
    // E.g. "a?x=1" gets "&", "a" gets "?", and "a?" or "a?x=1&" gets no separator.
    if (!url.endsWith(QLatin1Char('?')) && !url.endsWith(QLatin1Char('&')))
        separator = url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
    // Only the content varies between calls; the three fixed fields still pass through the same
    // encoder.
    return url + separator + QStringLiteral("utm_source=") + EncodeUrlText(GetUtmSource())
           + QStringLiteral("&utm_medium=") + EncodeUrlText(QStringLiteral("software"))
           + QStringLiteral("&utm_campaign=") + EncodeUrlText(QStringLiteral("app_links"))
           + QStringLiteral("&utm_content=") + EncodeUrlText(content) + fragment;
}

QString SupportMailLink()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString subject = QStringLiteral("Orvessa Support");
    // The body's lines end in CR LF, which the mail encoding turns into %0D%0A.
    const QString body = QStringLiteral("Hello Talmaro,\r\n\r\nI need help with Orvessa.\r\n\r\n")
                         + QLatin1String(Product::VersionText) + crlf
                         + QStringLiteral("Purchase source: Microsoft Store / Talmaro / Not sure") + crlf
                         + QStringLiteral("What I was trying to do:") + crlf + QStringLiteral("What happened:") + crlf;
    // Subject and body are encoded; the address goes in as it stands.
    return QStringLiteral("mailto:") + QLatin1String(kSupportAddress) + QStringLiteral("?subject=")
           + EncodeMailText(subject) + QStringLiteral("&body=") + EncodeMailText(body);
}

QString HelpTopicFor(const QString &controlName)
{
    // The lookup is by exact, case-sensitive object name.
    return HelpTopics().value(controlName, QStringLiteral("general"));
}

QString HelpTopicUrl(const QString &controlName)
{
    // E.g. "edAPR" gives the help base address followed by help.php?topic=apr.
    return QLatin1String(Product::HelpBaseUrl) + QStringLiteral("help.php?topic=%1").arg(HelpTopicFor(controlName));
}
