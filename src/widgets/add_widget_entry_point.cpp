#include "widgets/add_widget_entry_point.h"

#include "state/chat/chat_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/barrier_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shadow_underlay.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/chat/chat_widget.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int kTransitionMs = 220;
constexpr double kRadius = 12;
constexpr double kStartScale = 0.98;

QList<InteractionPreset> presets()
{
    const auto preset = [](const char* id, const QString& label) {
        return InteractionPreset{QLatin1String(id), label, label + QLatin1Char('.')};
    };
    return {
        preset("add_widget_supplier",
               QStringLiteral("Watch Brightfield Feeds for pricing changes")),
        preset("add_widget_competitor",
               QStringLiteral("Keep an eye on what Harrow Farm Shop is doing this week")),
        preset("add_widget_metric",
               QStringLiteral("Track my daily egg collection across all sheds")),
    };
}

// The window: bg with corners of radius 12; its header and footer are transparent, so the
// rounded fill is the visible edge.
class ChatWindowBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRectPath(rect(), CornerRadii::all(ZoomScope::px(this, kRadius))),
                   AppTheme::bg(this));
    }
};

class AddWidgetChatSurface final : public BarrierSurface {
public:
    explicit AddWidgetChatSurface(std::function<void()> onAdded)
        : BarrierSurface(&KeldTokens::widgetSheetScrim, nullptr)
        , m_onAdded(std::move(onAdded))
        , m_box(new ChatWindowBox(this))
        , m_transition(new QVariantAnimation(this))
    {
        setAccessibleName(QStringLiteral("Add new widget"));
        auto* column = new QVBoxLayout(m_box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* header = new PaddedBox(Qt::Horizontal, QMarginsF(24, 20, 12, 12));
        header->box()->addWidget(
            new LineIconView(AppIcons::stars, 20,
                             [](const QWidget* w) { return AppTheme::tokens(w).accent; }),
            0, Qt::AlignVCenter);
        header->box()->addWidget(new ScaledGap(0, 12));
        auto* title =
            new StyledTextLabel(QStringLiteral("Add new widget"), TextStyles::headlineMedium,
                                [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        title->setWordWrap(false);
        header->box()->addWidget(title, 1, Qt::AlignVCenter);
        m_close = new TopBarIconButton(AppIcons::close, QStringLiteral("Close"), this,
                                       [this] { closeWindow(); });
        m_close->setIconColor([](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.75);
        });
        header->box()->addWidget(m_close, 0, Qt::AlignVCenter);
        column->addWidget(header);

        m_chat = new ChatWidget({.chatContext = ChatContext::general,
                                 .conversationId = std::nullopt,
                                 .hintText = QStringLiteral("Tell me what you want me to watch..."),
                                 .presets = presets(),
                                 .autofocus = true,
                                 .controller = std::make_unique<ChatController>()});
        column->addWidget(m_chat, 1);

        auto* footer = new PaddedBox(Qt::Horizontal, QMarginsF(24, 8, 24, 20));
        footer->box()->addStretch(1);
        m_done = new PrimaryButton(QStringLiteral("Done"), [this] { closeWindow(); });
        m_done->setHeight(44);
        m_done->setRadius(CornerRadii::all(8));
        footer->box()->addWidget(m_done);
        column->addWidget(footer);

        m_opacity = new QGraphicsOpacityEffect(m_box);
        m_box->setGraphicsEffect(m_opacity);
        m_shadow = new ShadowUnderlay(m_box, [this] { return shadowDecoration(); });
        m_transition->setDuration(kTransitionMs);
        m_transition->setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(m_transition, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) {
                             m_progress = value.toDouble();
                             if (m_opacity) {
                                 m_opacity->setOpacity(m_progress);
                             }
                             place();
                         });
        m_transition->setStartValue(0.0);
        m_transition->setEndValue(1.0);
        QObject::connect(m_transition, &QVariantAnimation::finished, this, [this] {
            if (m_closing) {
                finishClose();
            } else {
                // Settled: draw the window directly again, and type straight away.
                m_box->setGraphicsEffect(nullptr);
                m_chat->focusInput();
            }
        });
        m_transition->start();
    }

    [[nodiscard]] QRect cardRect() const override { return m_box->geometry(); }
    [[nodiscard]] ChatWidget* chat() const { return m_chat; }

    void closeWindow()
    {
        if (m_closing) {
            return;
        }
        m_closing = true;
        m_close->setEnabled(false);
        m_done->setOnPressed({});
        m_opacity = new QGraphicsOpacityEffect(m_box);
        m_opacity->setOpacity(m_progress);
        m_box->setGraphicsEffect(m_opacity);
        m_transition->stop();
        m_transition->setStartValue(m_progress);
        m_transition->setEndValue(0.0);
        m_transition->setEasingCurve(QEasingCurve::InCubic);
        m_transition->start();
    }

protected:
    void place() override
    {
        const QSizeF full = addWidgetChatWindowSize(QSizeF(size()));
        const double scale = kStartScale + (1.0 - kStartScale) * m_progress;
        const QSizeF shown = full * scale;
        const QPointF topLeft((width() - shown.width()) / 2, (height() - shown.height()) / 2);
        m_box->setGeometry(QRectF(topLeft, shown).toAlignedRect());
    }

private:
    [[nodiscard]] BoxDecoration shadowDecoration() const
    {
        BoxDecoration d;
        d.radius = CornerRadii::all(ZoomScope::px(m_box, kRadius));
        // Elevation 16, fading with the window.
        const QRgb ink = AppTheme::tokens(m_box).shadowInk.rgba();
        const QList<BoxShadow> shadows{{AppTheme::withAlpha(ink, 51), {0, 8}, 10, -5},
                                       {AppTheme::withAlpha(ink, 36), {0, 16}, 24, 2},
                                       {AppTheme::withAlpha(ink, 31), {0, 6}, 30, 5}};
        for (BoxShadow s : shadows) {
            s.color.setAlphaF(s.color.alphaF() * m_progress);
            s.offset *= ZoomScope::of(m_box);
            s.blur = ZoomScope::px(m_box, s.blur);
            s.spread *= ZoomScope::of(m_box);
            d.shadows.append(s);
        }
        return d;
    }

    void finishClose()
    {
        // Copied first: popping may delete this surface.
        const auto onAdded = m_onAdded;
        if (ElegantRoute* route = ElegantRoute::of(this)) {
            route->pop();
        }
        if (onAdded) {
            onAdded();
        }
    }

    std::function<void()> m_onAdded;
    ChatWindowBox* m_box;
    QVariantAnimation* m_transition;
    QPointer<QGraphicsOpacityEffect> m_opacity;
    QPointer<ShadowUnderlay> m_shadow;
    ChatWidget* m_chat = nullptr;
    TopBarIconButton* m_close = nullptr;
    PrimaryButton* m_done = nullptr;
    double m_progress = 0;
    bool m_closing = false;
};

} // namespace

AddWidgetEntryPoint::AddWidgetEntryPoint(std::function<void()> onAdded, QWidget* parent)
    : TopBarIconButton(
          AppIcons::stars, QStringLiteral("Add new widget"),
          [this] { AsyncErrors::detach(showAddWidgetChatModal(this, m_onAdded)); }, parent)
    , m_onAdded(std::move(onAdded))
{
    setToolTip(QStringLiteral("Add new widget"));
}

QSizeF addWidgetChatWindowSize(const QSizeF& window)
{
    return {window.width() >= 900 ? 720.0 : window.width() * 0.94,
            window.height() >= 800 ? 640.0 : window.height() * 0.86};
}

QCoro::Task<void> showAddWidgetChatModal(QWidget* context, std::function<void()> onAdded)
{
    auto* surface = new AddWidgetChatSurface(std::move(onAdded));
    // A tap on the barrier leaves the window open; Escape closes it as its × does.
    const QPointer<AddWidgetChatSurface> guard(surface);
    ElegantRoute::Options options{.dismissible = false};
    options.onEscape = [guard] {
        if (guard) {
            guard->closeWindow();
        }
    };
    ElegantRoute* route = ElegantRoute::open(context, surface, std::move(options));
    if (!route) {
        co_return;
    }
    co_await route->result();
}
