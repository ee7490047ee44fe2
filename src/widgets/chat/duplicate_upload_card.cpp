#include "widgets/chat/duplicate_upload_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

DuplicateUploadCard::DuplicateUploadCard(ExistingDocumentMatch existing, Open onOpen,
                                         Confirm onConfirm, QWidget* parent)
    : QWidget(parent)
    , m_existing(std::move(existing))
    , m_onOpen(std::move(onOpen))
    , m_onConfirm(std::move(onConfirm))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(new LineIconView(
        AppIcons::copy, 20, [](const QWidget* w) { return AppTheme::tokens(w).toneInfo; }));
    heading->addWidget(
        new StyledTextLabel(QStringLiteral("You've already got this one."), AppTheme::headlineSmall,
                            [](const QWidget* w) { return AppTheme::txtPrimary(w); }),
        1);
    column->addLayout(heading);

    m_fileRow = new InkTapSurface;
    m_fileRow->setRadius(CornerRadii::all(8));
    auto* fileLayout = new QHBoxLayout(m_fileRow);
    fileLayout->setSpacing(10);
    m_fileRow->setPadding({10, 8, 10, 8});
    fileLayout->addWidget(new LineIconView(
        AppIcons::file, 18, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    auto* name = new StyledTextLabel(m_existing.fileName(), AppTheme::labelMedium,
                                     [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    name->setWordWrap(false);
    fileLayout->addWidget(name, 1);
    fileLayout->addWidget(new LineIconView(
        AppIcons::externalLink, 16, [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    m_fileRow->setAccessibleName(QStringLiteral("Open ") + m_existing.fileName());
    m_fileRow->setOnTap([this] {
        if (m_onOpen) {
            m_onOpen(this);
        }
    });
    column->addWidget(m_fileRow);

    column->addWidget(new ElegantSectionLabel(QStringLiteral("What would you like to do?")));
    auto* choices = new QVBoxLayout;
    choices->setSpacing(2);
    for (const DuplicateResolutionChoice choice : offeredChoices()) {
        auto* row = new ElegantRadioRow(choiceLabel(choice), choice == m_choice, ElegantTone::info);
        row->setAccessibleName(choiceLabel(choice));
        connect(row, &ElegantRadioRow::tapped, this, [this, choice] { choose(choice); });
        m_rows.append({choice, row});
        choices->addWidget(row);
    }
    column->addLayout(choices);

    m_errorLabel = new StyledTextLabel(QString(), AppTheme::bodySmall, [](const QWidget* w) {
        return AppTheme::tokens(w).statusDanger;
    });
    m_errorLabel->setAccessibleName(QStringLiteral("Error"));
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new TextActionButton(QStringLiteral("Cancel"), AppTheme::labelMedium, {});
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    buttons->addWidget(m_cancel);
    m_confirm = new PrimaryButton(QStringLiteral("Confirm"));
    m_confirm->setAccessibleName(QStringLiteral("Confirm"));
    // A fixed width, so the spinner that replaces the label while busy does not shrink it.
    m_confirm->setWidth(112);
    m_spinner = new IndeterminateSpinner(16, 2, m_confirm);
    m_spinner->setColorSource([this](const QWidget*) { return m_confirm->contentColor(); });
    m_spinner->hide();
    m_confirm->installEventFilter(this);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    refresh();
}

QList<DuplicateResolutionChoice> DuplicateUploadCard::offeredChoices() const
{
    QList<DuplicateResolutionChoice> choices{DuplicateResolutionChoice::useExisting,
                                             DuplicateResolutionChoice::addSeparately};
    if (m_existing.earlierReadFailed()) {
        choices.append(DuplicateResolutionChoice::readAgain);
    }
    return choices;
}

ElegantRadioRow* DuplicateUploadCard::choiceRow(DuplicateResolutionChoice choice) const
{
    for (const auto& [value, row] : m_rows) {
        if (value == choice) {
            return row;
        }
    }
    return nullptr;
}

void DuplicateUploadCard::choose(DuplicateResolutionChoice choice)
{
    m_choice = choice;
    for (const auto& [value, row] : m_rows) {
        row->setSelected(value == choice);
    }
}

QCoro::Task<void> DuplicateUploadCard::confirm()
{
    if (m_busy || !m_onConfirm) {
        co_return;
    }
    m_busy = true;
    m_error.reset();
    refresh();
    QPointer<DuplicateUploadCard> self(this);
    const Confirm onConfirm = m_onConfirm;
    bool succeeded = false;
    try {
        co_await onConfirm(m_choice);
        succeeded = true;
    } catch (const std::exception& error) {
        qCInfo(lcUi) << "Duplicate upload: the choice failed:" << error.what();
    }
    if (!self) {
        co_return;
    }
    m_busy = false;
    if (succeeded) {
        refresh();
        Q_EMIT closeRequested();
        co_return;
    }
    m_error = kConfirmError;
    refresh();
}

void DuplicateUploadCard::refresh()
{
    m_cancel->setOnPressed(m_busy ? std::function<void()>() : [this] { Q_EMIT closeRequested(); });
    m_confirm->setOnPressed(m_busy ? std::function<void()>()
                                   : [this] { AsyncErrors::detach(confirm()); });
    m_confirm->setText(m_busy ? QString() : QStringLiteral("Confirm"));
    m_confirm->setAccessibleDescription(m_busy ? QStringLiteral("Working") : QString());
    m_spinner->setVisible(m_busy);
    m_spinner->move(m_confirm->rect().center() - m_spinner->rect().center());
    const bool grew = m_error.has_value() != m_errorLabel->isVisibleTo(this);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    if (grew) {
        // The error line changes the card's height: the sheet takes the new height once the
        // layout has caught up.
        QTimer::singleShot(0, this, [this] {
            for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
                if (auto* surface = qobject_cast<ElegantSheetSurface*>(up)) {
                    surface->relayout();
                    break;
                }
            }
        });
    }
}

bool DuplicateUploadCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_confirm && event->type() == QEvent::Resize) {
        m_spinner->move(m_confirm->rect().center() - m_spinner->rect().center());
    }
    return QWidget::eventFilter(watched, event);
}
