#include "widgets/chat/copy_message_button.h"

#include "widgets/chat/copy_icon_cross_fade.h"

#include <QClipboard>
#include <QGuiApplication>

CopyMessageButton::CopyMessageButton(QString text, QWidget* parent)
    : MessageIconButton(AppIcons::copy, QStringLiteral("Copy message"), {}, parent)
    , m_text(std::move(text))
{
    // Paints the two icons, the check in the accent, cross-fading.
    new CopyIconCrossFade(this);
    setOnTap([this] { copy(); });
    m_reset.setSingleShot(true);
    m_reset.setInterval(kCopiedMs);
    connect(&m_reset, &QTimer::timeout, this, [this] { setCopied(false); });
}

CopyMessageButton::~CopyMessageButton()
{
    m_reset.stop();
}

void CopyMessageButton::copy()
{
    QGuiApplication::clipboard()->setText(m_text);
    setCopied(true);
    // A second press restarts the 1.5 s.
    m_reset.start();
}

void CopyMessageButton::setCopied(bool copied)
{
    m_copied = copied;
    setIcon(copied ? AppIcons::check : AppIcons::copy);
    setTooltipText(copied ? QStringLiteral("Copied") : QStringLiteral("Copy message"));
    if (auto* fade = findChild<CopyIconCrossFade*>(QString(), Qt::FindDirectChildrenOnly)) {
        fade->setChecked(copied);
    }
}
