#include "widgets/onboarding/areas_picker_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/keld_tokens.h"
#include "theme/motion.h"
#include "theme/ui/elegant/elegant_pressable.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/onboarding_skeleton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// One area: a checkbox, the title and a second line, on an alternating or accent-tinted fill.
// A change of selection moves the fill and the checkbox over kSelectMs; the title's weight
// changes at once.
class AreaRow final : public ElegantPressable {
public:
    static constexpr int kSelectMs = 140;

    AreaRow(const OperationalAreaOption& option, bool selected, bool striped)
        : m_available(option.available)
        , m_selected(selected && option.available)
        , m_striped(striped)
        , m_shown(m_selected ? 1.0 : 0.0)
    {
        setObjectName(QStringLiteral("area-row-") + option.key);
        setAccessibleName(option.title);
        setTappable(option.available);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 12),
                                ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 12));
        row->setSpacing(ZoomScope::pxi(this, 12));
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("area-check"));
        box->setFixedSize(ZoomScope::pxi(this, 20), ZoomScope::pxi(this, 20));
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_box = box;
        row->addWidget(box, 0, Qt::AlignTop);
        auto* text = new QWidget;
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* column = new QVBoxLayout(text);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ZoomScope::pxi(this, 2));
        const bool available = m_available;
        m_title = new StyledTextLabel(option.title, titleStyle(), [available](const QWidget* w) {
            return available ? AppTheme::txtPrimary(w) : AppTheme::txtTertiary(w);
        });
        m_title->setWordWrap(true);
        column->addWidget(m_title);
        auto* second = new StyledTextLabel(
            available ? option.question
                      : QStringLiteral("I don't have anything to watch here for you yet."),
            AppTheme::labelSmall, [available](const QWidget* w) {
                return available ? AppTheme::txtSecondary(w) : AppTheme::txtTertiary(w);
            });
        second->setWordWrap(true);
        column->addWidget(second);
        row->addWidget(text, 1);
        m_move = new QVariantAnimation(this);
        QObject::connect(m_move, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) {
                             m_shown = value.toDouble();
                             update();
                         });
    }
    [[nodiscard]] bool isChecked() const { return m_selected; }

    // From where the fill and the checkbox stand now, also in the middle of a change.
    void setSelected(bool selected)
    {
        selected = selected && m_available;
        if (selected == m_selected) {
            return;
        }
        m_selected = selected;
        m_title->setTextStyle(titleStyle());
        Motion::run(m_move, m_shown, m_selected ? 1.0 : 0.0, kSelectMs, QEasingCurve::InOutCubic);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const KeldTokens& tokens = AppTheme::tokens(this);
        const QColor accent = tokens.brand;
        const double shown = m_shown;
        // The alternating fill gives way to the accent tint as the row becomes selected.
        painter.setOpacity(1 - shown);
        painter.fillRect(rect(), m_striped ? AppTheme::bgSecondary(this) : AppTheme::bgCard(this));
        painter.setOpacity(shown);
        painter.fillRect(rect(), AppTheme::withOpacity(accent, 0.06));
        painter.setOpacity(1);
        paintPressable(painter, QRectF(rect()), 0);
        const QRectF box = QRectF(m_box->geometry()).adjusted(1, 1, -1, -1);
        const double radius = ZoomScope::px(this, 5);
        const QColor border = m_available ? lerpColor(AppTheme::bdrStrong(this), accent, shown)
                                          : AppTheme::bdrLight(this);
        const double width = m_available ? 1.6 + (1.2 - 1.6) * shown : 1.2;
        painter.setPen(QPen(border, ZoomScope::px(this, width)));
        painter.setBrush(shown > 0 ? QBrush(AppTheme::withOpacity(accent, shown))
                                   : QBrush(Qt::transparent));
        painter.drawRoundedRect(box, radius, radius);
        if (shown > 0) {
            painter.setOpacity(shown);
            AppIcons::paint(painter, box.adjusted(3, 3, -3, -3), AppIcons::check, tokens.onMedia);
        }
    }

private:
    [[nodiscard]] const TextStyle& titleStyle() const
    {
        return m_selected ? TextStyles::labelStrong : AppTheme::labelMedium;
    }

    bool m_available;
    bool m_selected;
    bool m_striped;
    // 0 unselected .. 1 selected, as drawn now.
    double m_shown;
    QWidget* m_box = nullptr;
    StyledTextLabel* m_title = nullptr;
    QVariantAnimation* m_move = nullptr;
};

StyledTextLabel* areaText(const QString& text, const TextStyle& style, bool secondary)
{
    auto* label = new StyledTextLabel(text, style, [secondary](const QWidget* w) {
        return secondary ? AppTheme::txtSecondary(w) : AppTheme::txtPrimary(w);
    });
    label->setWordWrap(true);
    return label;
}

// The rounded box around the rows; its children are clipped to it.
class AreaListBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = ZoomScope::px(this, 12);
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

} // namespace

AreasPickerCard::AreasPickerCard(SubstepCommit onContinue, Generate generate, QWidget* parent)
    : QWidget(parent)
    , m_onContinue(std::move(onContinue))
    , m_generate(std::move(generate))
{
    Q_ASSERT(m_generate);
    setObjectName(QStringLiteral("areas-picker-card"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    AsyncErrors::detach(load());
}

QWidget* AreasPickerCard::row(const QString& key) const
{
    for (QWidget* row : m_rows) {
        if (row->objectName() == QStringLiteral("area-row-") + key) {
            return row;
        }
    }
    return nullptr;
}

QCoro::Task<void> AreasPickerCard::load()
{
    QPointer<AreasPickerCard> self(this);
    m_view = View::loading;
    rebuild();
    std::optional<ModulePickerCatalog> catalog;
    try {
        QCoro::Task<ModulePickerCatalog> generating = m_generate();
        catalog = co_await std::move(generating);
    } catch (...) {
        catalog.reset();
    }
    if (!self) {
        co_return;
    }
    if (!catalog || catalog->areas.isEmpty()) {
        m_view = View::error;
        rebuild();
        co_return;
    }
    m_options = catalog->areas;
    m_selected.clear();
    for (const OperationalAreaOption& option : m_options) {
        if (option.defaultChecked && option.available) {
            m_selected.append(option.key);
        }
    }
    m_view = View::list;
    rebuild();
}

void AreasPickerCard::retry()
{
    if (m_view != View::loading) {
        AsyncErrors::detach(load());
    }
}

void AreasPickerCard::toggle(const QString& key)
{
    const auto option =
        std::find_if(m_options.begin(), m_options.end(),
                     [&key](const OperationalAreaOption& o) { return o.key == key; });
    if (option == m_options.end() || !option->available) {
        return;
    }
    if (m_selected.contains(key)) {
        m_selected.removeAll(key);
    } else {
        m_selected.append(key);
    }
    // The rows stay: the tapped one moves to its new look, and Continue follows the selection.
    if (auto* tapped = static_cast<AreaRow*>(row(key))) {
        tapped->setSelected(m_selected.contains(key));
    }
    if (m_continue) {
        m_continue->setOnPressed(m_selected.isEmpty()
                                     ? std::function<void()>()
                                     : std::function<void()>([this] { submit(); }));
    }
}

void AreasPickerCard::submit()
{
    if (m_selected.isEmpty()) {
        return;
    }
    Json areas = Json::array();
    for (const QString& key : std::as_const(m_selected)) {
        areas.push_back(key.toStdString());
    }
    const SubstepCommit onContinue = m_onContinue;
    if (onContinue) {
        onContinue(SubstepResult{Json{{"areas", std::move(areas)}}});
    }
}

void AreasPickerCard::rebuild()
{
    if (m_body) {
        m_body->hide();
        m_layout->removeWidget(m_body);
        m_body->deleteLater();
        m_body = nullptr;
    }
    m_rows.clear();
    m_continue = nullptr;
    if (m_view == View::loading) {
        m_body = onboardingSkeleton();
        m_layout->addWidget(m_body);
        return;
    }
    auto* card = new ElegantCard;
    card->setRadius(14);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 12));
    m_body = card;
    m_layout->addWidget(card);
    if (m_view == View::error) {
        body->addWidget(areaText(QStringLiteral("I couldn't load your options just now."),
                                 AppTheme::bodyMedium, false));
        auto* retryButton = new TextActionButton(
            QStringLiteral("Retry"), TextStyles::labelStrong,
            [](const QWidget* w) { return AppTheme::accentText(w, AppTheme::tokens(w).accent); },
            [this] { retry(); });
        retryButton->setObjectName(QStringLiteral("areas-retry"));
        retryButton->setAccessibleName(QStringLiteral("Retry"));
        body->addWidget(retryButton, 0, Qt::AlignLeft);
        return;
    }
    body->addWidget(areaText(QStringLiteral("What do you want me to track for you?"),
                             AppTheme::headlineSmall, false));
    body->addWidget(areaText(QStringLiteral("Pick as many as you like. You can change this later."),
                             AppTheme::labelMedium, true));
    auto* box = new AreaListBox;
    auto* list = new QVBoxLayout(box);
    list->setContentsMargins(1, 1, 1, 1);
    list->setSpacing(0);
    for (int i = 0; i < m_options.size(); ++i) {
        const OperationalAreaOption& option = m_options[i];
        auto* row = new AreaRow(option, m_selected.contains(option.key), i % 2 == 1);
        const QString key = option.key;
        connect(row, &ElegantPressable::tapped, this, [this, key] { toggle(key); });
        list->addWidget(row);
        m_rows.append(row);
    }
    body->addWidget(box);
    m_continue =
        new PrimaryButton(QStringLiteral("Continue"),
                          m_selected.isEmpty() ? std::function<void()>()
                                               : std::function<void()>([this] { submit(); }));
    m_continue->setObjectName(QStringLiteral("areas-continue"));
    m_continue->setAccessibleName(QStringLiteral("Continue"));
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(m_continue);
    body->addLayout(footer);
}
