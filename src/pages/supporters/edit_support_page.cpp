#include "pages/supporters/edit_support_page.h"

#include "pages/supporters/supporter_page_parts.h"
#include "state/supporters/supporter_rules.h"
#include "theme/app_icons.h"
#include "theme/ui/accessible_role.h"
#include "theme/app_theme.h"
#include "theme/supporter_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/page_pop_value.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QColor indigo(double alpha = 1.0)
{
    QColor colour = QColor::fromRgba(SupporterColours::kIndigo);
    colour.setAlphaF(alpha);
    return colour;
}

// One support level as a card: a radio mark, the level's icon, its label and description.
class LevelOption final : public QWidget {
public:
    LevelOption(QString level, const AppIcon& icon, std::function<void(const QString&)> choose)
        : m_level(std::move(level))
        , m_choose(std::move(choose))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(SupporterRules::editLevelLabel(m_level));
        setAccessibleDescription(SupporterRules::editLevelDescription(m_level));
        AccessibleRole::set(this, QAccessible::RadioButton);
        AccessibleRole::setChecked(this, false);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(ZoomScope::pxi(this, 44), ZoomScope::pxi(this, 14),
                                ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 14));
        row->setSpacing(ZoomScope::pxi(this, 12));
        m_icon = new LineIconView(icon, 20, [this](const QWidget* w) {
            return m_selected ? indigo() : AppTheme::txtSecondary(w);
        });
        row->addWidget(m_icon, 0, Qt::AlignTop);
        auto* texts = new QWidget;
        auto* column = SupporterParts::column(texts, 4);
        column->addWidget(
            SupporterParts::text(SupporterRules::editLevelLabel(m_level), TextStyles::rowTitle));
        column->addWidget(SupporterParts::text(SupporterRules::editLevelDescription(m_level),
                                               TextStyles::bodySmall, AppTheme::txtSecondary));
        row->addWidget(texts, 1);
    }

    [[nodiscard]] const QString& level() const { return m_level; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected)
    {
        m_selected = selected;
        AccessibleRole::setChecked(this, selected);
        update();
        m_icon->update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(this, 12);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(m_selected ? indigo(0.03) : AppTheme::bgCard(this));
        painter.setPen(QPen(m_selected ? indigo(0.5) : AppTheme::bdrLight(this),
                            ZoomScope::px(this, hasFocus() ? 2 : 1)));
        painter.drawRoundedRect(box, r, r);
        // The radio mark.
        const double d = ZoomScope::px(this, 18);
        const QRectF mark(ZoomScope::px(this, 16), ZoomScope::px(this, 16), d, d);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(m_selected ? indigo() : AppTheme::txtSecondary(this), ZoomScope::px(this, 2)));
        painter.drawEllipse(mark);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(indigo());
            painter.drawEllipse(mark.center(), d / 4.5, d / 4.5);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->pos())) {
            m_choose(m_level);
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            m_choose(m_level);
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        update();
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        update();
        QWidget::focusOutEvent(event);
    }

private:
    QString m_level;
    std::function<void(const QString&)> m_choose;
    LineIconView* m_icon = nullptr;
    bool m_selected = false;
};

QWidget* sectionLabel(const QString& text)
{
    return SupporterParts::text(text, TextStyles::sectionLabel, AppTheme::txtSecondary);
}

} // namespace

EditSupportPage::EditSupportPage(std::unique_ptr<EditSupportController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller.release())
{
    Q_ASSERT(m_controller);
    m_controller->setParent(this);
    setObjectName(QStringLiteral("EditSupportPage"));

    auto* body = new QWidget;
    auto* column = SupporterParts::column(body, 12);
    column->setContentsMargins(16, 16, 16, 24);
    column->addWidget(buildHeader());
    column->addSpacing(8);
    column->addWidget(sectionLabel(QStringLiteral("SUPPORT LEVEL")));
    const std::pair<const char*, AppIcon> levels[] = {
        {"SENSITIVE", AppIcons::eye}, {"REGULAR", AppIcons::users}, {"FULL", AppIcons::briefcase}};
    for (const auto& [level, icon] : levels) {
        auto* option =
            new LevelOption(QString::fromLatin1(level), icon,
                            [this](const QString& chosen) { m_controller->select(chosen); });
        m_options.append(option);
        column->addWidget(option);
    }
    m_save = new CleanButton(QStringLiteral("Save Changes"), CleanButtonVariant::primary,
                             [this] { AsyncErrors::detach(m_controller->save()); });
    m_save->setObjectName(QStringLiteral("saveSupport"));
    m_save->setAccessibleName(QStringLiteral("Save Changes"));
    column->addWidget(SupporterParts::fullWidth(m_save));
    column->addSpacing(12);
    column->addWidget(sectionLabel(QStringLiteral("WITHDRAW")));

    auto* withdrawInner = new QWidget;
    auto* withdrawColumn = SupporterParts::column(withdrawInner, 10);
    withdrawColumn->setContentsMargins(16, 16, 16, 16);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(new LineIconView(AppIcons::triangleExclamationPoint, 20, [](const QWidget*) {
        QColor red = QColor::fromRgba(SupporterColours::kRed);
        red.setAlphaF(0.7);
        return red;
    }));
    heading->addWidget(
        SupporterParts::text(QStringLiteral("End your support relationship"), TextStyles::rowTitle),
        1);
    withdrawColumn->addLayout(heading);
    withdrawColumn->addWidget(SupporterParts::text(
        QStringLiteral("Once you withdraw, you'll lose access to this leader's campaigns and "
                       "updates. You'll need their Keld Card to re-register."),
        TextStyles::bodySmall, AppTheme::txtSecondary));
    m_withdraw =
        new CleanButton(QStringLiteral("Withdraw Your Support"), CleanButtonVariant::outline,
                        [this] { AsyncErrors::detach(confirmWithdraw()); });
    m_withdraw->setObjectName(QStringLiteral("withdrawSupport"));
    m_withdraw->setAccessibleName(QStringLiteral("Withdraw Your Support"));
    withdrawColumn->addWidget(SupporterParts::fullWidth(m_withdraw));
    column->addWidget(SupporterParts::box(withdrawInner));
    column->addStretch(1);

    QWidget* scroll = SupporterParts::scrolling(body);
    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = QStringLiteral("Edit Support"),
                                    .showBack = true,
                                    .onBack = [this] { leave(QVariant()); },
                                    .maxContentWidth = 720,
                                    .states = {.content = [scroll] { return scroll; }}});
    frame->states()->showContent();

    connect(m_controller, &EditSupportController::changed, this, &EditSupportPage::refresh);
    connect(m_controller, &EditSupportController::saved, this, [this](const QString& message) {
        showSuccess(this, message);
        leave(true);
    });
    connect(m_controller, &EditSupportController::withdrawn, this, [this] {
        showInfo(this, QStringLiteral("Support withdrawn"));
        leave(QStringLiteral("withdrawn"));
    });
    connect(
        m_controller, &EditSupportController::failed, this,
        [this](const QString& title, const QString& message) { showError(this, title, message); });
    refresh();
}

EditSupportPage::~EditSupportPage() = default;

QWidget* EditSupportPage::buildHeader()
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->addWidget(new SupporterParts::InitialAvatar(
        SupporterRules::initialOf(m_controller->leaderName()), 48,
        [](const QWidget*) { return QColor::fromRgba(SupporterColours::kIndigo); }, false));
    auto* texts = new QWidget;
    auto* column = SupporterParts::column(texts, 2);
    column->addWidget(SupporterParts::text(m_controller->leaderName(), TextStyles::rowHeading));
    column->addWidget(SupporterParts::text(QStringLiteral("Adjust your support settings"),
                                           TextStyles::bodySmall, AppTheme::txtSecondary));
    row->addWidget(texts, 1);
    return SupporterParts::box(inner);
}

void EditSupportPage::refresh()
{
    for (QWidget* widget : std::as_const(m_options)) {
        auto* option = static_cast<LevelOption*>(widget);
        option->setSelected(option->level() == m_controller->selectedLevel());
    }
    m_save->setLoading(m_controller->isSaving());
    m_withdraw->setLoading(m_controller->isWithdrawing());
}

QCoro::Task<void> EditSupportPage::confirmWithdraw()
{
    if (m_controller->isWithdrawing()) {
        co_return;
    }
    QPointer self(this);
    const QString body = QStringLiteral("Are you sure you want to stop supporting ") +
                         m_controller->leaderName() +
                         QStringLiteral("?\n\nThis action cannot be undone. You'll need to "
                                        "re-register using their Keld Card to support them "
                                        "again.");
    auto asking =
        showElegantConfirm(this, QStringLiteral("Withdraw Support"), QStringLiteral("Withdraw"),
                           {.body = body, .destructive = true});
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || answer != true) {
        co_return;
    }
    auto withdrawing = self->m_controller->withdraw();
    co_await std::move(withdrawing);
}

void EditSupportPage::leave(const QVariant& value)
{
    if (value.isValid()) {
        PagePopValue::set(this, value);
    }
    if (RouterNavigator* navigator = RouterNavigator::nearestOf(this)) {
        navigator->pop();
    }
}
