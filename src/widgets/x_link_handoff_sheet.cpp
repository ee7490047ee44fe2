#include "widgets/x_link_handoff_sheet.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/design_button.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The centred 36 × 4 handle in the medium border colour.
class DragHandle final : public QWidget {
public:
    DragHandle() { setFixedHeight(4); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(
            roundedRectPath(QRectF((width() - 36) / 2.0, 0, 36, 4), CornerRadii::all(2)),
            AppTheme::bdrMedium(this));
    }
};

// The warning badge: 10 of padding on the warning fill, radius 10, holding the icon.
class WarningBadge final : public QWidget {
public:
    WarningBadge()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->addWidget(new LineIconView(AppIcons::externalLink, 20, &AppTheme::warningClr));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedRectPath(QRectF(rect()), CornerRadii::all(10)),
                         AppTheme::warningBg(this));
    }
};

// The flat accent button: the accent fill, a white label, 14 above and below it, radius 10.
class AccentButton final : public DesignButton {
public:
    AccentButton(const QString& label, std::function<void()> onPressed)
    {
        setText(label);
        setAccessibleName(label);
        setPressedCallback(std::move(onPressed));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        applyMetrics();
    }

protected:
    void applyMetrics() override
    {
        setFixedHeight(
            int(std::ceil(TextStyles::rowHeading.withSpacing(0.0).withHeight(1.2).lineHeight(
                              ZoomScope::of(this)) +
                          ZoomScope::px(this, 28))));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path =
            roundedRectPath(QRectF(rect()), CornerRadii::all(ZoomScope::px(this, 10)));
        const KeldTokens& tokens = AppTheme::tokens(this);
        painter.fillPath(path, tokens.accent);
        if (isDown() || isHovered()) {
            painter.fillPath(path,
                             AppTheme::withAlpha(tokens.fillShade.rgba(), isDown() ? 46 : 20));
        }
        painter.setFont(
            ZoomScope::font(this, TextStyles::rowHeading.withSpacing(0.0).withHeight(1.2)));
        painter.setPen(tokens.onMedia);
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()), CornerRadii::all(ZoomScope::px(this, 10)),
                           true);
        }
    }
};

} // namespace

QWidget* XLinkHandoffSheet::buildContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("XLinkHandoffSheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(0);
    column->addWidget(new DragHandle);
    column->addWidget(new ScaledGap(20));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new WarningBadge, 0, Qt::AlignTop);
    auto* heading =
        new StyledTextLabel(QObject::tr("X is set to open Twitter links in its own app"),
                            TextStyles::sheetHeading, LabelStyles::primary);
    row->addWidget(heading, 1, Qt::AlignTop);
    column->addLayout(row);
    column->addWidget(new ScaledGap(14));
    column->addWidget(new StyledTextLabel(
        QObject::tr("That stops Sign in with X from working. One toggle in X's settings will fix "
                    "it for good \u2014 only takes a moment."),
        TextStyles::cardText.withSpacing(0.0), LabelStyles::muted));
    column->addWidget(new ScaledGap(22));
    auto* button = new AccentButton(QObject::tr("Open X settings"), {});
    button->setObjectName(QStringLiteral("XLinkHandoffOpenSettings"));
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        if (auto* route = ElegantRoute::of(button)) {
            route->pop(int(XLinkHandoffChoice::openSettings));
        }
    });
    column->addWidget(button);
    return content;
}

QCoro::Task<XLinkHandoffChoice> XLinkHandoffSheet::show(QWidget* context)
{
    ElegantRawSheetOptions options;
    options.backgroundColor = AppTheme::chatBubbleUser(context);
    options.shape = CornerRadii{20, 20, 0, 0};
    const ElegantSheetBuilder builder = [](QWidget*) { return buildContent(); };
    const std::optional<int> value = co_await showElegantRawSheet<int>(context, builder, options);
    co_return value == int(XLinkHandoffChoice::openSettings) ? XLinkHandoffChoice::openSettings
                                                             : XLinkHandoffChoice::dismissed;
}
