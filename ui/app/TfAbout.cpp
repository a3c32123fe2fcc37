/*
 * Builds the small fixed-size about dialog: a logo beside the product name and version, the notice
 * below, and the web address as a link. A mouse press delivered to the dialog accepts and closes
 * it, and the link opens the address as it is shown.
 */
#include "ui/app/TfAbout.h"

#include "ui/app/AboutWidgets.h"
#include "settings/TAppinfo.h"
#include "ui/widgets/TdmImages.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/TitleBar.h"
#include "ui/widgets/UrlOpener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

// Each label gets its own pixel size, so its text height does not follow the system point size.
QLabel *label(QWidget *parent, const char *name, const QString &text, int px)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f;
    f.setPixelSize(px);
    l->setFont(f);
    return l;
}

} // namespace

TfAbout::TfAbout(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(400, 274);
    setModal(true);
    const bool dark = Theme::IsDark();

    // The white background sits behind the layout; the dark theme hides it
    // and shows the style's background instead.
    rectBackground = new TRectangle(this);
    rectBackground->setObjectName(QStringLiteral("rectBackground"));
    rectBackground->SetFill(Qt::white);
    // Sized once from rect(): the dialog's size is fixed and the background is outside the layout.
    rectBackground->setGeometry(rect());
    rectBackground->setVisible(!dark);

    auto *body = new QVBoxLayout(this);
    body->setContentsMargins(20, 20, 20, 16);

    auto *head = new QHBoxLayout;
    imgLogo = label(this, "imgLogo", QString(), 12);
    imgLogo->setFixedSize(96, 96);
    imgLogo->setAccessibleName(QStringLiteral("Orvessa logo"));
    // The logo is set only when the image module exists; otherwise the label stays empty but keeps
    // its 96 by 96 space.
    if (TdmImages::Exists())
        imgLogo->setPixmap(TdmImages::Instance().SVGIconImageList1.icon(TdmImages::SvgLogo).pixmap(96, 96));
    auto *names = new QVBoxLayout;
    lblProduct = label(this, "lblProduct", QLatin1String(TAppinfo::ProductName), 24);
    lblVersion = label(this, "lblVersion", QLatin1String(TAppinfo::VersionText), 16);
    names->addStretch(1);
    names->addWidget(lblProduct);
    names->addWidget(lblVersion);
    names->addStretch(1);
    head->addWidget(imgLogo);
    head->addSpacing(16);
    head->addLayout(names, 1);
    body->addLayout(head);

    lblNotice = label(this, "lblNotice", TAppinfo::NoticeText(), 12);
    lblNotice->setWordWrap(true);
    body->addSpacing(12);
    body->addWidget(lblNotice);
    body->addStretch(1);

    lblWebsite = new TLinkLabel(QLatin1String(TAppinfo::WebSiteUrl), this);
    lblWebsite->setObjectName(QStringLiteral("lblWebsite"));
    lblWebsite->setToolTip(QStringLiteral("Visit website"));
    // One colour for both link states, chosen by theme.
    const QColor linkColor = QColor::fromRgba(dark ? 0xFF6495ED : 0xFF0000FF);
    lblWebsite->SetColors(linkColor, linkColor);
    body->addWidget(lblWebsite, 0, Qt::AlignHCenter);

    connect(lblWebsite, &TLinkLabel::clicked, this, &TfAbout::lblWebsiteClick);
}

void TfAbout::mousePressEvent(QMouseEvent *event)
{
    // Marks the press as handled, then closes the dialog as accepted.
    event->accept();
    accept();
}

// The address as shown, without a tracking query.
void TfAbout::lblWebsiteClick()
{
    OpenURL(lblWebsite->text());
}

void ShowCompactAboutBox()
{
    // The box has no parent; the unique_ptr deletes it when exec returns.
    auto box = std::make_unique<TfAbout>();
    UseDarkTitleBar(box.get(), Theme::IsDark());
    CenterOnMainWindow(box.get());
    box->exec();
}
