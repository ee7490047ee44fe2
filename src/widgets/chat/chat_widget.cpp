#include "widgets/chat/chat_widget.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>

namespace {

constexpr int kMaxPresets = 3;

DecoratedTapSurface* bubble(const QString& text)
{
    auto* box = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(14, 10, 14, 10),
                                        [](const QWidget* w) {
                                            BoxDecoration d;
                                            d.fill = AppTheme::chatBubbleUser(w);
                                            d.radius = CornerRadii::all(12);
                                            return d;
                                        });
    box->box()->addWidget(new StyledTextLabel(text, AppTheme::bodyMedium,
                                              [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    box->setMaximumWidth(520);
    return box;
}

} // namespace

ChatWidget::ChatWidget(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* turns = new PaddedBox(Qt::Vertical, QMarginsF(24, 12, 24, 12), 10);
    turns->box()->addStretch(1);
    m_turns = turns->box();
    scroll->setWidget(turns);
    column->addWidget(scroll, 1);

    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const InteractionPreset& preset : m_options.presets.mid(0, kMaxPresets)) {
        auto* chip = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 7, 12, 7),
                                             [](const QWidget* w) {
                                                 BoxDecoration d;
                                                 d.fill = AppTheme::bgCard(w);
                                                 d.borderColor = AppTheme::bdrLight(w);
                                                 d.borderWidth = 1;
                                                 d.radius = CornerRadii::all(16);
                                                 return d;
                                             });
        auto* label = new StyledTextLabel(preset.label, AppTheme::labelMedium,
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        chip->box()->addWidget(label);
        chip->setAccessibleName(preset.label);
        const QString message = preset.prompt;
        chip->setOnTap([this, message] { send(message); });
        wrap->addWidget(chip);
        m_chips.append(chip);
    }
    auto* chipBox = new PaddedBox(Qt::Vertical, QMarginsF(24, 4, 24, 8));
    chipBox->box()->addWidget(chips);
    chipBox->setVisible(!m_chips.isEmpty());
    column->addWidget(chipBox);

    auto* composerBox = new PaddedBox(Qt::Horizontal, QMarginsF(24, 4, 24, 8));
    auto* frame = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(14, 10, 14, 10),
                                          [](const QWidget* w) {
                                              BoxDecoration d;
                                              d.fill = AppTheme::bgCard(w);
                                              d.borderColor = AppTheme::bdrLight(w);
                                              d.borderWidth = 1;
                                              d.radius = CornerRadii::all(12);
                                              return d;
                                          });
    m_composer = new QLineEdit;
    m_composer->setFrame(false);
    m_composer->setPlaceholderText(m_options.composerHint);
    m_composer->setAccessibleName(QStringLiteral("Message"));
    frame->box()->addWidget(m_composer, 1);
    composerBox->box()->addWidget(frame, 1);
    column->addWidget(composerBox);
    connect(m_composer, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_composer->text().trimmed();
        if (!text.isEmpty()) {
            m_composer->clear();
            send(text);
        }
    });
    restyle();
}

void ChatWidget::send(const QString& text)
{
    m_sent.append(text);
    m_turns->addWidget(bubble(text), 0, Qt::AlignRight);
    Q_EMIT messageSent(text);
}

void ChatWidget::restyle()
{
    QPalette palette = m_composer->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, AppTheme::txtPrimary(this));
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::PlaceholderText, AppTheme::txtTertiary(this));
    }
    m_composer->setPalette(palette);
    m_composer->setFont(ZoomScope::font(this, AppTheme::bodyMedium));
}

void ChatWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    restyle();
    if (m_options.autofocusComposer && !m_focused) {
        m_focused = true;
        QTimer::singleShot(0, m_composer, [composer = m_composer] {
            composer->setFocus(Qt::OtherFocusReason);
        });
    }
}

void ChatWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}
