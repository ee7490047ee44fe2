#include "widgets/widget_settings_sheet.h"

#include "state/widget_settings_save.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/barrier_surface.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFieldPadding = 12;
constexpr double kFieldRadius = 6;
constexpr double kFieldFill = 0.025;

StyledTextLabel* fieldLabel(const QString& text)
{
    return new StyledTextLabel(text, TextStyles::labelStrong,
                               [](const QWidget* w) { return AppTheme::txtPrimary(w); });
}

// The shared look of both kinds of field: black at 0.025, radius 6, no border in any state.
DecoratedTapSurface* fieldFrame()
{
    return new DecoratedTapSurface(
        Qt::Horizontal, QMarginsF(kFieldPadding, kFieldPadding, kFieldPadding, kFieldPadding),
        [](const QWidget* context) {
            BoxDecoration d;
            d.fill = AppTheme::withOpacity(AppTheme::tokens(context).fillShade, kFieldFill);
            d.radius = CornerRadii::all(kFieldRadius);
            return d;
        });
}

void styleEditor(QWidget* editor, const QWidget* context)
{
    QPalette palette = editor->palette();
    const QColor text = AppTheme::txtPrimary(context);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text,
                         group == QPalette::Disabled ? AppTheme::withOpacity(text, 0.6) : text);
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::PlaceholderText,
                         AppTheme::withOpacity(AppTheme::txtTertiary(context), 0.6));
        palette.setColor(group, QPalette::Highlight,
                         AppTheme::withOpacity(AppTheme::tokens(context).accent, 0.3));
        palette.setColor(group, QPalette::HighlightedText, text);
    }
    editor->setPalette(palette);
    editor->setFont(ZoomScope::font(context, TextStyles::bodyMedium));
}

// The dialog form: the sheet centred at most 520 wide, 20 × 24 from the window's edges,
// scrolling when it is taller than the room left.
class SettingsDialogSurface final : public BarrierSurface {
public:
    explicit SettingsDialogSurface(WidgetSettingsSheet* sheet)
        : BarrierSurface(&KeldTokens::widgetSheetScrim, nullptr)
        , m_scroll(new QScrollArea(this))
    {
        ThemedScrollBar::install(m_scroll);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(sheet);
    }

    [[nodiscard]] QRect cardRect() const override { return m_scroll->geometry(); }

protected:
    void place() override
    {
        const int insetX = ZoomScope::pxi(this, 20);
        const int insetY = ZoomScope::pxi(this, 24);
        const int w = std::min(std::max(0, width() - 2 * insetX),
                               ZoomScope::pxi(this, WidgetSettingsSheet::kDialogMaxWidth));
        QWidget* sheet = m_scroll->widget();
        const int wanted =
            sheet->hasHeightForWidth() ? sheet->heightForWidth(w) : sheet->sizeHint().height();
        const int h = std::clamp(wanted, 0, std::max(0, height() - 2 * insetY));
        m_scroll->setGeometry(centredBox(w, h));
    }

private:
    QScrollArea* m_scroll;
};

} // namespace

// A read-only field with the subject's name, and a clear button while a subject is set.
class WidgetSettingsSheet::SubjectField final : public QWidget {
public:
    explicit SubjectField(QWidget* parent)
        : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(fieldLabel(QStringLiteral("What is this watching?")));
        column->addWidget(new ScaledGap(6));
        m_frame = fieldFrame();
        m_edit = new QLineEdit;
        m_edit->setReadOnly(true);
        m_edit->setFrame(false);
        m_edit->setPlaceholderText(QStringLiteral("Nothing in particular yet"));
        m_edit->setAccessibleName(QStringLiteral("What is this watching?"));
        m_edit->setFocusPolicy(Qt::TabFocus);
        m_frame->box()->addWidget(m_edit, 1);
        column->addWidget(m_frame);
    }

    // A different name replaces the text; a clear callback shows the clear button.
    void set(const std::optional<QString>& name, std::function<void()> onClear)
    {
        const QString text = name.value_or(QString());
        if (m_edit->text() != text) {
            m_edit->setText(text);
            m_edit->setCursorPosition(0);
        }
        delete m_clear;
        m_clear = nullptr;
        if (onClear) {
            auto* button =
                new DecoratedTapSurface(Qt::Horizontal, QMarginsF(2, 2, 2, 2), [](const QWidget*) {
                    BoxDecoration d;
                    d.radius = CornerRadii::all(12);
                    return d;
                });
            button->box()->addWidget(new LineIconView(
                AppIcons::close, 18, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
            button->setToolTip(QStringLiteral("Stop watching this"));
            button->setAccessibleName(QStringLiteral("Stop watching this"));
            button->setOnTap(std::move(onClear));
            m_clear = button;
            m_frame->box()->addWidget(button, 0, Qt::AlignVCenter);
        }
    }

    [[nodiscard]] QString text() const { return m_edit->text(); }
    [[nodiscard]] QWidget* clearButton() const { return m_clear; }
    void restyle(const QWidget* context) { styleEditor(m_edit, context); }

private:
    DecoratedTapSurface* m_frame = nullptr;
    QLineEdit* m_edit = nullptr;
    QPointer<QWidget> m_clear;
};

// A label over a text area of exactly `lines` lines, cut at kMaxLength with a counter beneath.
class WidgetSettingsSheet::TextArea final : public QWidget {
public:
    TextArea(const QString& label, const QString& hint, const QString& text, int lines)
        : m_lines(lines)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(fieldLabel(label));
        column->addWidget(new ScaledGap(6));
        auto* frame = fieldFrame();
        m_edit = new QPlainTextEdit;
        ThemedScrollBar::install(m_edit);
        m_edit->setFrameShape(QFrame::NoFrame);
        m_edit->setPlaceholderText(hint);
        m_edit->setAccessibleName(label);
        m_edit->setTabChangesFocus(true);
        m_edit->setLineWrapMode(lines > 1 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_edit->document()->setDocumentMargin(0);
        m_edit->viewport()->setAutoFillBackground(false);
        m_edit->setPlainText(text.left(kMaxLength));
        frame->box()->addWidget(m_edit, 1);
        column->addWidget(frame);
        column->addWidget(new ScaledGap(4));
        m_counter = new StyledTextLabel(QString(), TextStyles::labelSmall, [](const QWidget* w) {
            return AppTheme::withOpacity(AppTheme::txtTertiary(w), 0.7);
        });
        m_counter->setAlignment(Qt::AlignRight);
        column->addWidget(m_counter);
        QObject::connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { enforceLimit(); });
        updateCounter();
        applyMetrics();
    }

    [[nodiscard]] QPlainTextEdit* editor() const { return m_edit; }
    [[nodiscard]] QString counterText() const { return m_counter->text(); }
    void restyle(const QWidget* context)
    {
        styleEditor(m_edit, context);
        applyMetrics();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            applyMetrics();
        }
        QWidget::changeEvent(event);
    }

private:
    void applyMetrics()
    {
        const double line = TextStyles::bodyMedium.lineHeight(ZoomScope::of(this));
        m_edit->setFixedHeight(int(std::ceil(line * m_lines)) + 2);
    }

    void enforceLimit()
    {
        const QString text = m_edit->toPlainText();
        if (text.size() > kMaxLength) {
            QTextCursor cursor = m_edit->textCursor();
            const int position = std::min(cursor.position(), kMaxLength);
            const QSignalBlocker block(m_edit);
            m_edit->setPlainText(text.left(kMaxLength));
            cursor = m_edit->textCursor();
            cursor.setPosition(position);
            m_edit->setTextCursor(cursor);
        }
        updateCounter();
    }

    void updateCounter()
    {
        m_counter->setText(
            QStringLiteral("%1/%2").arg(m_edit->toPlainText().size()).arg(kMaxLength));
    }

    int m_lines;
    QPlainTextEdit* m_edit = nullptr;
    StyledTextLabel* m_counter = nullptr;
};

WidgetSettingsSheet::WidgetSettingsSheet(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_subject(m_params.subject)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ElegantCard;
    card->setPadding(QMarginsF(20, 20, 20, 16));
    card->setRadius(6);
    outer->addWidget(card);
    QVBoxLayout* column = card->bodyLayout();
    column->setSpacing(0);

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Tune this widget")));
    column->addWidget(new ScaledGap(16));
    m_subjectField = new SubjectField(nullptr);
    column->addWidget(m_subjectField);
    column->addWidget(new ScaledGap(20));
    m_focusArea = new TextArea(QStringLiteral("What I\u2019m watching for"),
                               QStringLiteral("e.g. spikes in mortality, anything off-trend at "
                                              "peak hour"),
                               m_params.synthesisFocus.value_or(QString()), 4);
    m_focus = m_focusArea->editor();
    column->addWidget(m_focusArea);
    column->addWidget(new ScaledGap(20));
    m_policyArea =
        new TextArea(QStringLiteral("How I should help"),
                     QStringLiteral("e.g. ping me on WhatsApp when anything looks wrong"),
                     m_params.actionPolicy.value_or(QString()), 3);
    m_policy = m_policyArea->editor();
    column->addWidget(m_policyArea);

    m_errorBox = new QWidget;
    auto* errorColumn = new QVBoxLayout(m_errorBox);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    errorColumn->setSpacing(0);
    errorColumn->addWidget(new ScaledGap(12));
    m_errorLabel = new StyledTextLabel(QString(), TextStyles::bodySmall, [](const QWidget* w) {
        return AppTheme::tokens(w).statusDanger;
    });
    errorColumn->addWidget(m_errorLabel);
    column->addWidget(m_errorBox);

    column->addWidget(new ScaledGap(20));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(0);
    actions->addStretch(1);
    m_cancel = new TextActionButton(QStringLiteral("Cancel"), TextStyles::labelMedium,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_cancel->setRadius(CornerRadii::all(4));
    actions->addWidget(m_cancel, 0, Qt::AlignVCenter);
    actions->addWidget(new ScaledGap(0, 8));
    m_save = new PrimaryButton(QStringLiteral("Save"));
    m_save->setHeight(44);
    m_save->setRadius(CornerRadii::all(8));
    m_save->setOnPressed([this] { save(); });
    auto* spinner = new CircularLoader(18, 2, AppTheme::tokens(this).onMedia,
                                       CircularLoader::kDefaultDurationMs, m_save);
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner->hide();
    m_spinner = spinner;
    actions->addWidget(m_save, 0, Qt::AlignVCenter);
    column->addLayout(actions);

    connect(&ThemeAnimator::instance(), &ThemeAnimator::themeChanged, this,
            &WidgetSettingsSheet::restyle);
    refresh();
    restyle();
}

WidgetSettingsSheet::~WidgetSettingsSheet() = default;

WidgetSettingsValues WidgetSettingsSheet::editedValues() const
{
    return {m_focus->toPlainText(), m_policy->toPlainText(),
            m_subject ? std::optional<QString>(m_subject->id) : std::nullopt};
}

QString WidgetSettingsSheet::subjectText() const
{
    return m_subjectField->text();
}

QWidget* WidgetSettingsSheet::clearSubjectButton() const
{
    return m_subjectField->clearButton();
}

QString WidgetSettingsSheet::counterText(QPlainTextEdit* editor) const
{
    return editor == m_focus ? m_focusArea->counterText() : m_policyArea->counterText();
}

void WidgetSettingsSheet::clearSubject()
{
    m_subject.reset();
    refresh();
}

void WidgetSettingsSheet::save()
{
    if (m_saving) {
        return;
    }
    AsyncErrors::detach(onSave());
}

QCoro::Task<void> WidgetSettingsSheet::onSave()
{
    const WidgetSettingsValues stored{
        m_params.synthesisFocus, m_params.actionPolicy,
        m_params.subject ? std::optional<QString>(m_params.subject->id) : std::nullopt};
    nlohmann::ordered_json patch = WidgetSettingsPatch::build(stored, editedValues());
    if (patch.empty()) {
        closeSheet();
        co_return;
    }
    m_saving = true;
    m_error.reset();
    refresh();

    QPointer self(this);
    QPointer<ElegantRoute> route = ElegantRoute::of(this);
    const bool hosted = route != nullptr;
    WidgetSettingsSave::Hooks hooks;
    hooks.isShown = [self, route, hosted] {
        return self && (!hosted || (route && !route->isFinished()));
    };
    hooks.closeSheet = [self] {
        if (self) {
            self->closeSheet();
        }
    };
    const std::optional<QString> failure =
        co_await WidgetSettingsSave::send(m_params.widgetInstanceId, std::move(patch), hooks);
    if (!failure || !self) {
        co_return;
    }
    self->m_saving = false;
    self->m_error = failure;
    self->refresh();
}

void WidgetSettingsSheet::closeSheet()
{
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop();
    }
}

void WidgetSettingsSheet::refresh()
{
    const bool editable = !m_saving;
    m_subjectField->set(m_subject ? std::optional<QString>(m_subject->name) : std::nullopt,
                        m_subject ? std::function<void()>([this] { clearSubject(); })
                                  : std::function<void()>());
    if (QWidget* clear = m_subjectField->clearButton()) {
        clear->setEnabled(editable);
    }
    m_subjectField->setEnabled(editable);
    m_focusArea->setEnabled(editable);
    m_policyArea->setEnabled(editable);
    m_cancel->setOnPressed(editable ? std::function<void()>([this] { closeSheet(); })
                                    : std::function<void()>());
    m_errorBox->setVisible(m_error.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
    if (m_saving) {
        // The button keeps its width and look; the spinner takes the label's place.
        m_save->setMinimumWidth(m_save->width());
        m_save->setText(QString());
        m_save->setCursor(Qt::BusyCursor);
        m_save->setAccessibleDescription(QStringLiteral("Saving"));
        m_spinner->setGeometry(
            QRect(QPoint(0, 0), m_spinner->sizeHint())
                .translated((m_save->width() - m_spinner->sizeHint().width()) / 2,
                            (m_save->height() - m_spinner->sizeHint().height()) / 2));
        m_spinner->show();
        m_spinner->raise();
    } else {
        m_save->setText(QStringLiteral("Save"));
        m_save->setMinimumWidth(0);
        m_save->unsetCursor();
        m_save->setAccessibleDescription(QString());
        m_spinner->hide();
    }
}

void WidgetSettingsSheet::restyle()
{
    m_subjectField->restyle(this);
    m_focusArea->restyle(this);
    m_policyArea->restyle(this);
}

void WidgetSettingsSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void WidgetSettingsSheet::showEvent(QShowEvent* event)
{
    restyle();
    QWidget::showEvent(event);
}

QCoro::Task<void> WidgetSettingsSheet::showOnDesktop(QWidget* context, Params params)
{
    auto* surface = new SettingsDialogSurface(new WidgetSettingsSheet(std::move(params)));
    ElegantRoute* route = ElegantRoute::open(context, surface, {});
    if (!route) {
        co_return;
    }
    co_await route->result();
}

QCoro::Task<void> WidgetSettingsSheet::showOnMobile(QWidget* context, Params params)
{
    ElegantSheetBuilder builder = [params = std::move(params)](QWidget*) -> QWidget* {
        auto* scroll = new QScrollArea;
        ThemedScrollBar::install(scroll);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("background: transparent;"));
        auto* padded = new QWidget;
        auto* column = new QVBoxLayout(padded);
        // No on-screen keyboard on the desktop: the bottom keeps the plain 12.
        column->setContentsMargins(12, 12, 12, 12);
        column->addWidget(new WidgetSettingsSheet(params));
        scroll->setWidget(padded);
        return scroll;
    };
    ElegantRawSheetOptions options;
    options.barrierColor = AppTheme::tokens(context).widgetSheetScrim;
    co_await showElegantRawSheetValue(context, std::move(builder), options);
}
