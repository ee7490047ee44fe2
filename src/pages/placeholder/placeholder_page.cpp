#include "pages/placeholder/placeholder_page.h"

#include "theme/app_theme.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double kIconSize = 40;
constexpr double kAreaIconSize = 100;
constexpr double kAreaIconGap = 20;
constexpr double kMaxBodyWidth = 520;

StyledTextLabel* makeLabel(const QString& text, const TextStyle& style,
                           StyledTextLabel::ColorSource color, QWidget* parent)
{
    return new StyledTextLabel(text, style, std::move(color), parent);
}

} // namespace

PlaceholderPage::PlaceholderPage(const QString& title, const QString& pattern,
                                 const QList<PlaceholderArgument>& arguments, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_pattern(pattern)
    , m_arguments(arguments)
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    setAccessibleName(title);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch(1);

    auto* body = new QWidget(this);
    m_body = body;
    body->setObjectName(QStringLiteral("PlaceholderBody"));
    body->setMaximumWidth(static_cast<int>(kMaxBodyWidth));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* titleLabel = makeLabel(title, AppTheme::headlineMedium, &AppTheme::txtPrimary, body);
    titleLabel->setObjectName(QStringLiteral("PlaceholderTitle"));
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);

    auto* patternLabel = makeLabel(pattern, AppTheme::caption, &AppTheme::txtTertiary, body);
    patternLabel->setObjectName(QStringLiteral("PlaceholderPattern"));
    patternLabel->setAlignment(Qt::AlignHCenter);
    patternLabel->setAccessibleName(tr("Route %1").arg(pattern));
    column->addWidget(patternLabel);

    if (!arguments.isEmpty()) {
        column->addSpacing(12);
        auto* list = new QWidget(body);
        list->setObjectName(QStringLiteral("PlaceholderArguments"));
        list->setAccessibleName(tr("Page arguments"));
        auto* grid = new QGridLayout(list);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(4);
        int row = 0;
        for (const PlaceholderArgument& argument : arguments) {
            const QString value = displayValue(argument.value);
            auto* key =
                makeLabel(argument.name, AppTheme::labelMedium, &AppTheme::txtSecondary, list);
            key->setAlignment(Qt::AlignRight);
            key->setWordWrap(false);
            auto* shown = makeLabel(value, AppTheme::labelMedium, &AppTheme::txtPrimary, list);
            shown->setObjectName(QStringLiteral("PlaceholderArgument_") + argument.name);
            shown->setAccessibleName(argument.name + QStringLiteral(": ") + value);
            grid->addWidget(key, row, 0);
            grid->addWidget(shown, row, 1);
            ++row;
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        column->addWidget(list);
    }

    outer->addWidget(body, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

PlaceholderPage* PlaceholderPage::area(const QString& title, const AppIcon& icon,
                                       const QString& pattern, QWidget* parent)
{
    return new PlaceholderPage(AreaForm{}, title, icon, pattern, parent);
}

PlaceholderPage::PlaceholderPage(AreaForm, const QString& title, const AppIcon& icon,
                                 const QString& pattern, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_pattern(pattern)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    setAccessibleName(title);
    auto* body = new QWidget;
    m_body = body;
    body->setObjectName(QStringLiteral("PlaceholderBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    m_iconView = new LineIconView(icon, kAreaIconSize, &AppTheme::txtSecondary, body);
    m_iconView->setObjectName(QStringLiteral("PlaceholderAreaIcon"));
    m_iconView->setAccessibleName(title);
    column->addWidget(m_iconView, 0, Qt::AlignHCenter);
    column->addWidget(new ScaledGap(kAreaIconGap));
    auto* titleLabel = makeLabel(title, AppTheme::headlineMedium, &AppTheme::txtPrimary, body);
    titleLabel->setObjectName(QStringLiteral("PlaceholderTitle"));
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);
    column->addStretch(1);

    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = title,
                                    .maxContentWidth = AppScaffold::kNoWidthLimit,
                                    .states = {.content = [body] { return body; }}});
    frame->states()->showContent();
}

void PlaceholderPage::setIcon(const AppIcon& icon)
{
    m_icon = icon;
    if (auto* shown = qobject_cast<LineIconView*>(m_iconView)) {
        const bool area = shown->objectName() == QStringLiteral("PlaceholderAreaIcon");
        shown->setIcon(icon, area ? &AppTheme::txtSecondary : &AppTheme::txtTertiary);
        return;
    }
    m_iconView = new LineIconView(icon, kIconSize, &AppTheme::txtTertiary, m_body);
    static_cast<QVBoxLayout*>(m_body->layout())->insertWidget(0, m_iconView, 0, Qt::AlignHCenter);
}

const PlaceholderArgument* PlaceholderPage::argument(const QString& name) const
{
    for (const PlaceholderArgument& argument : m_arguments) {
        if (argument.name == name) {
            return &argument;
        }
    }
    return nullptr;
}

QString PlaceholderPage::displayValue(const std::optional<QString>& value)
{
    if (!value) {
        return tr("(none)");
    }
    if (value->isEmpty()) {
        return tr("(empty)");
    }
    return *value;
}
