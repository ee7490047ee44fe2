#include "pages/settings/connectors/setup_wizard_frame.h"

#include "pages/auth/auth_form_parts.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/setup_walkthrough/walkthrough_step.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"

#include <QEasingCurve>
#include <cmath>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace SetupWizardFrameDetail {

constexpr double kSegmentGap = 6;
constexpr double kStepPadding = 24;
constexpr double kBarPadding = 16;
constexpr double kSpinner = 28;
constexpr double kBoxIcon = 18;

} // namespace SetupWizardFrameDetail

SetupProgressSegment::SetupProgressSegment(std::function<bool()> reached, QWidget* parent)
    : QWidget(parent)
    , m_reached(std::move(reached))
{
    setFixedHeight(ZoomScope::pxi(this, SetupWizardFrame::kSegmentHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SetupProgressSegment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_reached && m_reached() ? AppTheme::tokens(this).accent
                                              : AppTheme::bdrLight(this));
    const double radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

void SetupBottomStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), ZoomScope::px(this, 1)), AppTheme::bdrLight(this));
}

SetupStepPager::SetupStepPager(QWidget* parent)
    : QWidget(parent)
    , m_slide(new QVariantAnimation(this))
{
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toDouble();
        place();
    });
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        m_position = m_target;
        place();
        Q_EMIT settled(m_target);
    });
}

void SetupStepPager::addPage(QWidget* page)
{
    page->setParent(this);
    m_pages.append(page);
    place();
}

void SetupStepPager::replacePage(int index, QWidget* page)
{
    if (index < 0 || index >= m_pages.size()) {
        delete page;
        return;
    }
    if (QWidget* old = m_pages.at(index)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    page->setParent(this);
    m_pages[index] = page;
    place();
}

QWidget* SetupStepPager::pageAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

bool SetupStepPager::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void SetupStepPager::setPage(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_target) {
        return;
    }
    m_target = index;
    Motion::run(m_slide, m_position, static_cast<double>(index), kSlideMs, QEasingCurve::OutCubic);
}

void SetupStepPager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SetupStepPager::place()
{
    // Only the pages on screen are shown, so focus and the accessibility tree hold the
    // current step alone once the slide settles.
    for (int i = 0; i < m_pages.size(); ++i) {
        QWidget* page = m_pages.at(i);
        if (!page) {
            continue;
        }
        const double offset = (i - m_position) * width();
        page->setGeometry(qRound(offset), 0, width(), height());
        page->setVisible(std::abs(i - m_position) < 1.0);
    }
}

SetupWizardFrame::SetupWizardFrame(Labels labels, QWidget* parent)
    : QWidget(parent)
    , m_labels(std::move(labels))
{
    using namespace SetupWizardFrameDetail;

    // Fills the frame's height: the pager takes what the progress and the bottom bar leave.
    auto* body = new QWidget;
    body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_progress = new QWidget(body);
    m_progress->setObjectName(QStringLiteral("setup-progress"));
    auto* segments = new QHBoxLayout(m_progress);
    segments->setContentsMargins(ZoomScope::pxi(this, kStepPadding), ZoomScope::pxi(this, 12),
                                 ZoomScope::pxi(this, kStepPadding), 0);
    segments->setSpacing(ZoomScope::pxi(this, kSegmentGap));
    column->addWidget(m_progress);
    m_pager = new SetupStepPager(body);
    m_pager->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pager->setObjectName(QStringLiteral("setup-pager"));
    connect(m_pager, &SetupStepPager::settled, this, [this](int index) {
        if (index != m_step) {
            m_step = index;
            refresh();
        }
    });
    column->addWidget(m_pager, 1);
    m_bottomBar = new SetupBottomStrip(body);
    m_bottomBar->setObjectName(QStringLiteral("setup-bottom-bar"));
    auto* bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(ZoomScope::pxi(this, kBarPadding), ZoomScope::pxi(this, 12),
                            ZoomScope::pxi(this, kBarPadding), ZoomScope::pxi(this, 12));
    column->addWidget(m_bottomBar);

    m_scaffold = ScreenFrame::install(this, {.title = m_labels.title, .content = body})->scaffold();
}

SetupWizardFrame::~SetupWizardFrame() = default;

TextActionButton* SetupWizardFrame::backButton() const
{
    return m_back;
}

PrimaryButton* SetupWizardFrame::primaryButton() const
{
    return m_primary;
}

const SetupWizardFrame::StatusBlock* SetupWizardFrame::currentBlock() const
{
    const QWidget* current = m_pager->pageAt(m_step);
    for (const StatusBlock& block : m_blocks) {
        if (current && block.errorBox && current->isAncestorOf(block.errorBox)) {
            return &block;
        }
    }
    return m_blocks.isEmpty() ? nullptr : &m_blocks.first();
}

QWidget* SetupWizardFrame::errorBox() const
{
    const StatusBlock* block = currentBlock();
    return block ? block->errorBox.data() : nullptr;
}

QWidget* SetupWizardFrame::busyBlock() const
{
    const StatusBlock* block = currentBlock();
    return block ? block->busy.data() : nullptr;
}

void SetupWizardFrame::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    refresh();
}

QList<QWidget*> SetupWizardFrame::progressSegments() const
{
    return m_segments;
}

void SetupWizardFrame::setSteps(const QList<QWidget*>& steps)
{
    for (QWidget* step : steps) {
        const int index = int(m_segments.size());
        auto* segment =
            new SetupProgressSegment([this, index] { return isSegmentReached(index); }, m_progress);
        m_progress->layout()->addWidget(segment);
        m_segments.append(segment);
        m_pager->addPage(step);
    }
    refresh();
}

void SetupWizardFrame::replaceStep(int index, QWidget* step)
{
    m_pager->replacePage(index, step);
}

void SetupWizardFrame::go(int n)
{
    if (n < 0 || n >= stepCount()) {
        return;
    }
    m_step = n;
    refresh();
    m_pager->setPage(n);
}

void SetupWizardFrame::refresh()
{
    for (QWidget* segment : m_segments) {
        segment->update();
    }
    for (const StatusBlock& block : m_blocks) {
        if (block.busy) {
            block.busy->setVisible(isSubmitting());
        }
        if (block.errorBox && block.errorText) {
            block.errorBox->setVisible(m_error.has_value());
            block.errorText->setText(m_error.value_or(QString()));
        }
    }
    rebuildBottomBar();
}

SetupWizardFrame::BarAction SetupWizardFrame::barFor(int step) const
{
    BarAction action;
    if (step == stepCount() - 1) {
        action.shown = false;
        return action;
    }
    if (step == 0) {
        action.label = QStringLiteral("Continue");
        action.onPress = [this] { const_cast<SetupWizardFrame*>(this)->go(m_step + 1); };
        return action;
    }
    action.back = true;
    action.backEnabled = !isSubmitting();
    action.label = isSubmitting() ? m_labels.submitting : m_labels.submit;
    if (canSubmit() && !isSubmitting()) {
        action.onPress = [this] { const_cast<SetupWizardFrame*>(this)->submit(); };
    }
    return action;
}

void SetupWizardFrame::rebuildBottomBar()
{
    const BarAction action = stepCount() > 0 ? barFor(m_step) : BarAction{false};
    m_bottomBar->setVisible(action.shown);
    layBottomBar(static_cast<QHBoxLayout*>(m_bottomBar->layout()), m_bottomBar, m_back, m_primary,
                 action.shown && action.back,
                 action.backEnabled ? std::function<void()>([this] { go(m_step - 1); })
                                    : std::function<void()>(),
                 action.label, action.onPress);
}

void SetupWizardFrame::layBottomBar(QHBoxLayout* row, QWidget* parent,
                                    QPointer<TextActionButton>& back,
                                    QPointer<PrimaryButton>& primary, bool wantsBack,
                                    std::function<void()> onBack, const QString& label,
                                    std::function<void()> onPress)
{
    if (wantsBack && !back) {
        back = new TextActionButton(
            QStringLiteral("Back"), TextStyles::actionLabel,
            [](const QWidget* context) { return AppTheme::txtSecondary(context); }, {}, parent);
        back->setObjectName(QStringLiteral("setup-back"));
        back->setAccessibleName(QStringLiteral("Back"));
    } else if (!wantsBack && back) {
        back->hide();
        back->deleteLater();
        back.clear();
    }
    if (!primary) {
        primary = new PrimaryButton(QString(), {}, parent);
        primary->setObjectName(QStringLiteral("setup-primary"));
    }
    while (row->count() > 0) {
        delete row->takeAt(0);
    }
    if (back) {
        row->addWidget(back);
        back->setOnPressed(std::move(onBack));
    }
    row->addStretch(1);
    row->addWidget(primary);
    primary->setText(label);
    primary->setOnPressed(std::move(onPress));
    primary->setAccessibleName(primary->text());
}

void SetupWizardFrame::popRoute(QWidget* page)
{
    if (RouterNavigator* navigator = RouterNavigator::nearestOf(page)) {
        const QWidget* top = navigator->topWidget();
        if (top == page || (top && top->isAncestorOf(page))) {
            navigator->pop();
            return;
        }
    }
    // Opened as a full page over the window instead (pushConnectorSetupPage).
    if (ElegantRoute* route = ElegantRoute::of(page)) {
        route->pop();
    }
}

void SetupWizardFrame::closeWithTrue()
{
    m_result = true;
    Q_EMIT finished(true);
    popRoute(this);
}

QCoro::Task<std::optional<nlohmann::ordered_json>>
SetupWizardFrame::checkCredentials(QString path, nlohmann::ordered_json body, ErrorText errorText)
{
    if (!canSubmit() || isSubmitting()) {
        co_return std::nullopt;
    }
    m_error.reset();
    QCoro::Task<std::optional<KeySetupReply>> checking =
        m_submission.submit(std::move(path), std::move(body));
    refresh();
    const std::optional<KeySetupReply> reply = co_await std::move(checking);
    if (!reply) {
        co_return std::nullopt;
    }
    if (!reply->accepted) {
        m_error = errorText(reply->errorCode);
        refresh();
        co_return std::nullopt;
    }
    co_return reply->body;
}

QCoro::Task<bool> SetupWizardFrame::saveUserConnection(nlohmann::ordered_json body,
                                                       QString fallbackCode)
{
    if (!canSubmit() || isSubmitting()) {
        co_return false;
    }
    m_error.reset();
    QCoro::Task<std::optional<UserConnectionReply>> saving =
        m_submission.saveUserConnection(std::move(body), std::move(fallbackCode));
    refresh();
    const std::optional<UserConnectionReply> reply = co_await std::move(saving);
    if (!reply) {
        co_return false;
    }
    if (!reply->accepted) {
        m_error = reply->failure;
        refresh();
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> SetupWizardFrame::checkThenFinish(
    QString path, nlohmann::ordered_json body, ErrorText errorText,
    std::function<QWidget*(const nlohmann::ordered_json& accepted)> doneStepFor)
{
    QPointer<SetupWizardFrame> self(this);
    QCoro::Task<std::optional<nlohmann::ordered_json>> checking =
        checkCredentials(std::move(path), std::move(body), std::move(errorText));
    const std::optional<nlohmann::ordered_json> accepted = co_await checking;
    if (!self || !accepted) {
        co_return;
    }
    self->showDoneStep(doneStepFor(*accepted));
}

bool SetupWizardFrame::saysFalse(const nlohmann::ordered_json& body, const char* key)
{
    if (!body.is_object()) {
        return false;
    }
    const auto found = body.find(key);
    return found != body.end() && found->is_boolean() && !found->get<bool>();
}

ElegantTextField* SetupWizardFrame::watchedField(const QString& hint, const char* objectName,
                                                 const QString& accessibleName, bool secret)
{
    ElegantTextField* field = inputField(hint, secret);
    field->setObjectName(QLatin1String(objectName));
    field->setAccessibleName(accessibleName);
    connect(field, &ElegantTextField::textEdited, this, [this] { refresh(); });
    return field;
}

void SetupWizardFrame::showDoneStep(QWidget* doneStep)
{
    const int last = stepCount() - 1;
    replaceStep(last, doneStep);
    go(last);
}

QWidget* SetupWizardFrame::scrollingStep(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    ThemedScrollBar::install(scroll);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

QVBoxLayout* SetupWizardFrame::stepColumn(QWidget* content)
{
    using SetupWizardFrameDetail::kStepPadding;
    auto* column = new QVBoxLayout(content);
    const int pad = ZoomScope::pxi(content, kStepPadding);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(ZoomScope::pxi(content, 12));
    return column;
}

QWidget* SetupWizardFrame::heading(const QString& text)
{
    return new StyledTextLabel(text, TextStyles::headlineMedium, LabelStyles::primary);
}

QWidget* SetupWizardFrame::lead(const QString& text)
{
    return new StyledTextLabel(text, TextStyles::bodyMedium, LabelStyles::muted);
}

QWidget* SetupWizardFrame::numberedStep(int number, const QString& title, const QString& detail,
                                        bool isLast)
{
    WalkthroughStep::Content content;
    content.number = number;
    content.title = title;
    content.description = detail;
    content.isLast = isLast;
    return new WalkthroughStep(content);
}

QWidget* SetupWizardFrame::fieldLabel(const QString& text)
{
    return new StyledTextLabel(text, TextStyles::labelStrong, LabelStyles::primary);
}

QWidget* SetupWizardFrame::entryStep(const QString& title, const QString& leadText,
                                     const QList<LabelledField>& fields,
                                     const QList<QWidget*>& after)
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(title));
    column->addWidget(lead(leadText));
    for (const LabelledField& entry : fields) {
        column->addWidget(fieldLabel(entry.label));
        column->addWidget(entry.field, 0, entry.alignment);
    }
    for (QWidget* widget : after) {
        column->addWidget(widget);
    }
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* SetupWizardFrame::instructionsStep(const QString& title, const QString& leadText,
                                            const QList<Instruction>& instructions,
                                            const std::optional<Note>& note)
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addWidget(heading(title));
    column->addWidget(lead(leadText));
    for (qsizetype i = 0; i < instructions.size(); ++i) {
        column->addWidget(numberedStep(static_cast<int>(i + 1), instructions[i].title,
                                       instructions[i].detail, i + 1 == instructions.size()));
    }
    if (note) {
        column->addWidget(noteCard(note->icon, note->text));
    }
    column->addStretch(1);
    return scrollingStep(content);
}

ElegantTextField* SetupWizardFrame::inputField(const QString& hint, bool secret)
{
    ElegantTextField* field =
        secret ? AuthFormParts::field(QString(), true, {}) : new ElegantTextField;
    field->setHintText(hint);
    field->setAccessibleName(hint);
    return field;
}

QWidget* SetupWizardFrame::noteCard(const AppIcon& icon, const QString& text)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ZoomScope::pxi(inner, 12));
    auto* mark =
        new LineIconView(icon, 20, [](const QWidget* w) { return AppTheme::tokens(w).accent; });
    row->addWidget(mark, 0, Qt::AlignTop);
    row->addWidget(new StyledTextLabel(text, TextStyles::cardText, LabelStyles::muted), 1);
    return new ElegantCard(inner);
}

QWidget* SetupWizardFrame::tintedBox(const AppIcon& icon, const QString& text, ColorRole role,
                                     double alpha, QWidget* parent)
{
    auto* box = new DecoratedTapSurface(
        Qt::Horizontal, {14, 12, 14, 12},
        [role, alpha](const QWidget* w) {
            BoxDecoration decoration;
            QColor tint = roleColor(AppTheme::tokens(w), role);
            tint.setAlphaF(alpha);
            decoration.fill = tint;
            decoration.radius = CornerRadii::all(10);
            return decoration;
        },
        parent);
    box->box()->setSpacing(ZoomScope::pxi(box, 10));
    const auto tone = [role](const QWidget* w) { return roleColor(AppTheme::tokens(w), role); };
    auto* mark = new LineIconView(icon, SetupWizardFrameDetail::kBoxIcon, tone);
    mark->setTopPadding(1);
    box->box()->addWidget(mark, 0, Qt::AlignTop);
    auto* label = new StyledTextLabel(text, TextStyles::cardText, tone);
    label->setObjectName(QStringLiteral("tinted-box-text"));
    box->box()->addWidget(label, 1);
    return box;
}

QWidget* SetupWizardFrame::entryStatus(std::optional<QString> busyLine, bool withBusy)
{
    auto* status = new QWidget;
    auto* column = new QVBoxLayout(status);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(status, 12));
    auto* busy = new QWidget(status);
    busy->setObjectName(QStringLiteral("setup-busy"));
    auto* busyColumn = new QVBoxLayout(busy);
    busyColumn->setContentsMargins(0, ZoomScope::pxi(status, 8), 0, 0);
    busyColumn->setSpacing(ZoomScope::pxi(status, 8));
    auto* spinner = new IndeterminateSpinner(SetupWizardFrameDetail::kSpinner, 3, busy);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
    busyColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* line = new StyledTextLabel(busyLine.value_or(m_labels.busyLine), TextStyles::labelMedium,
                                     LabelStyles::muted, busy);
    line->setAlignment(Qt::AlignHCenter);
    busyColumn->addWidget(line);
    column->addWidget(busy);
    StatusBlock block;
    if (withBusy) {
        block.busy = busy;
    } else {
        busy->hide();
    }

    auto* error = tintedBox(AppIcons::circleExclamationPoint, QString(), &KeldTokens::statusDanger,
                            0.08, status);
    error->setObjectName(QStringLiteral("setup-error"));
    column->addWidget(error);
    block.errorBox = error;
    block.errorText = error->findChild<StyledTextLabel*>(QStringLiteral("tinted-box-text"));
    m_blocks.append(block);
    refresh();
    return status;
}

QWidget* SetupWizardFrame::centredDoneStep(const AppIcon& icon, ColorRole role,
                                           const QString& title, const QString& sentence)
{
    auto* content = new QWidget;
    QVBoxLayout* column = stepColumn(content);
    column->addStretch(1);
    column->addWidget(
        new LineIconView(icon, 48,
                         [role](const QWidget* w) { return roleColor(AppTheme::tokens(w), role); }),
        0, Qt::AlignHCenter);
    auto* head = new StyledTextLabel(title, TextStyles::headlineMedium, LabelStyles::primary);
    head->setAlignment(Qt::AlignHCenter);
    head->setObjectName(QStringLiteral("setup-done-heading"));
    column->addWidget(head);
    auto* line = new StyledTextLabel(sentence, TextStyles::bodyMedium, LabelStyles::muted);
    line->setAlignment(Qt::AlignHCenter);
    line->setObjectName(QStringLiteral("setup-done-sentence"));
    column->addWidget(line);
    column->addSpacing(ZoomScope::pxi(content, 8));
    column->addWidget(closingButton(), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return scrollingStep(content);
}

QWidget* SetupWizardFrame::savedDoneStep(bool partial, const DoneTexts& done,
                                         const DoneTexts& partialDone)
{
    if (partial) {
        return centredDoneStep(AppIcons::circleExclamationPoint, &KeldTokens::statusDanger,
                               partialDone.title, partialDone.sentence);
    }
    return centredDoneStep(AppIcons::checkCircle, &KeldTokens::accent, done.title, done.sentence);
}

PrimaryButton* SetupWizardFrame::closingButton()
{
    auto* button =
        new PrimaryButton(QStringLiteral("Back to settings"), [this] { closeWithTrue(); });
    button->setObjectName(QStringLiteral("setup-back-to-settings"));
    button->setAccessibleName(QStringLiteral("Back to settings"));
    return button;
}
