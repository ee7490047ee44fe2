#include "pages/settings/connectors/app_review_setup_parts.h"

#include "pages/settings/connectors/key_file_loading.h"
#include "pages/settings/connectors/setup_wizard_frame.h"
#include "services/rest/connections/key_setup_service.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/json_read.h"
#include "utils/key_setup_rules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace AppReviewSetupPartsDetail {

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

} // namespace AppReviewSetupPartsDetail

namespace AppReviewSetupParts {

QWidget* loadRow(const QString& chooseLabel, std::function<void()> choose,
                 std::function<void()> paste)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ZoomScope::pxi(row, 12));
    auto* chooseButton = new PrimaryButton(chooseLabel, std::move(choose));
    chooseButton->setObjectName(QStringLiteral("key-file-choose"));
    chooseButton->setAccessibleName(chooseLabel);
    chooseButton->setWidth(PrimaryButton::kFill);
    line->addWidget(chooseButton, 1);
    auto* pasteButton = new TextActionButton(QStringLiteral("Paste"), TextStyles::actionLabel,
                                             &AppReviewSetupPartsDetail::accent, std::move(paste));
    pasteButton->setObjectName(QStringLiteral("key-file-paste"));
    pasteButton->setAccessibleName(QStringLiteral("Paste"));
    line->addWidget(pasteButton);
    return row;
}

QWidget* keySourceBox(const QString& source, const std::optional<QString>& line,
                      std::function<void()> clear)
{
    auto* box = new DecoratedTapSurface(Qt::Vertical, {14, 10, 10, 10}, [](const QWidget* context) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::bgSecondary(context);
        decoration.borderColor = AppTheme::bdrLight(context);
        decoration.borderWidth = 1;
        decoration.radius = CornerRadii::all(10);
        return decoration;
    });
    box->setObjectName(QStringLiteral("key-source-box"));
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(ZoomScope::pxi(row, 10));
    rowLayout->addWidget(new LineIconView(AppIcons::lock, 18, &AppReviewSetupPartsDetail::accent));
    auto* label = new StyledTextLabel(source, TextStyles::cardText, LabelStyles::primary);
    label->setObjectName(QStringLiteral("key-source-label"));
    label->setWordWrap(false);
    rowLayout->addWidget(label, 1);
    auto* clearButton =
        new TopBarIconButton(AppIcons::close, QStringLiteral("Clear"), std::move(clear));
    clearButton->setObjectName(QStringLiteral("key-source-clear"));
    clearButton->setToolTip(QStringLiteral("Clear"));
    rowLayout->addWidget(clearButton);
    box->box()->addWidget(row);
    if (line) {
        auto* under = new StyledTextLabel(*line, TextStyles::bodySmall, LabelStyles::muted);
        under->setObjectName(QStringLiteral("key-source-line"));
        box->box()->addWidget(under);
    }
    return box;
}

QWidget* prerequisitesStep(const QString& leadText, const QList<Prerequisite>& prerequisites,
                           const QString& note)
{
    auto* content = new QWidget;
    QVBoxLayout* column = SetupWizardFrame::stepColumn(content);
    column->addWidget(SetupWizardFrame::heading(QStringLiteral("Before we start")));
    column->addWidget(SetupWizardFrame::lead(leadText));
    for (const Prerequisite& prerequisite : prerequisites) {
        column->addWidget(cardedStateCard({.icon = prerequisite.icon,
                                           .title = prerequisite.title,
                                           .message = prerequisite.detail},
                                          StateCardStyles::setupPrerequisite));
    }
    column->addWidget(SetupWizardFrame::noteCard(AppIcons::info, note));
    column->addStretch(1);
    return SetupWizardFrame::scrollingStep(content);
}

QWidget* validatingStep(const ValidatingTexts& texts, bool busy,
                        const std::optional<QString>& error, std::function<void()> validate,
                        std::function<void()> backToCredentials)
{
    auto* content = new QWidget;
    QVBoxLayout* column = SetupWizardFrame::stepColumn(content);
    column->addStretch(1);
    const auto centred = [column](QWidget* widget) {
        if (auto* label = qobject_cast<StyledTextLabel*>(widget)) {
            label->setAlignment(Qt::AlignHCenter);
        }
        column->addWidget(widget);
    };
    if (busy) {
        auto* spinner = new IndeterminateSpinner(32, 3);
        spinner->setColorSource(&AppReviewSetupPartsDetail::accent);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
        centred(
            new StyledTextLabel(texts.busyTitle, TextStyles::labelStrong, LabelStyles::primary));
        centred(new StyledTextLabel(texts.busyDetail, TextStyles::bodySmall, LabelStyles::muted));
    } else if (!error) {
        auto* button =
            new PrimaryButton(QStringLiteral("Validate and continue"), std::move(validate));
        button->setObjectName(QStringLiteral("validate-and-continue"));
        button->setAccessibleName(QStringLiteral("Validate and continue"));
        column->addWidget(button, 0, Qt::AlignHCenter);
    } else {
        column->addWidget(new StateCard({.icon = AppIcons::circleExclamationPoint,
                                         .title = QStringLiteral("Couldn't validate"),
                                         .message = *error,
                                         .actionLabel = QStringLiteral("Go back to credentials"),
                                         .action = std::move(backToCredentials),
                                         .messageName = QStringLiteral("validation-error"),
                                         .actionName = QStringLiteral("back-to-credentials")},
                                        StateCardStyles::setupCheckError));
    }
    column->addStretch(1);
    return SetupWizardFrame::scrollingStep(content);
}

} // namespace AppReviewSetupParts

AppReviewSetupWizard::AppReviewSetupWizard(Labels labels, Texts texts, QWidget* parent)
    : SetupWizardFrame(std::move(labels), parent)
    , m_texts(std::move(texts))
{
}

AppReviewSetupWizard::~AppReviewSetupWizard() = default;

SetupWizardFrame::BarAction AppReviewSetupWizard::barFor(int step) const
{
    auto* self = const_cast<AppReviewSetupWizard*>(this);
    BarAction action;
    action.back = step == 1 || step == kCredentialsStep || step == kLastStep;
    switch (step) {
    case 0:
    case 1:
        action.label = QStringLiteral("Continue");
        action.onPress = [self, step] { self->go(step + 1); };
        break;
    case kCredentialsStep:
        action.label = QStringLiteral("Validate");
        if (canSubmit()) {
            action.onPress = [self] { self->submit(); };
        }
        break;
    case kValidatingStep:
        action.shown = false;
        break;
    default:
        fillLastBar(action);
        break;
    }
    return action;
}

void AppReviewSetupWizard::submit()
{
    if (!canSubmit()) {
        return;
    }
    go(kValidatingStep);
    // Once the validating step is on screen.
    QPointer<AppReviewSetupWizard> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) {
            AsyncErrors::detach(self->validate());
        }
    });
}

void AppReviewSetupWizard::loadKeyFile()
{
    // A new pick forgets what was read from the key at once, even when it is cancelled.
    m_keyError.reset();
    forgetKeyDetails();
    rebuildKeyStatus();
    const std::optional<KeyFileLoading::PickedFile> picked =
        KeyFileLoading::pick(this, m_texts.pickTitle, m_texts.extensions);
    if (!picked) {
        return;
    }
    if (picked->failure) {
        m_keyError = QStringLiteral("Could not read the file: ") +
                     KeySetupRules::shownFailure(*picked->failure);
    } else if (picked->contents.isEmpty()) {
        m_keyError = QStringLiteral("Could not read the file. Try again or paste the contents.");
    } else if (acceptKey(QString::fromUtf8(picked->contents).trimmed())) {
        m_keySource = picked->name;
    } else {
        m_keyError = m_texts.fileHoldsNoKey;
    }
    rebuildKeyStatus();
}

void AppReviewSetupWizard::loadKeyFromClipboard()
{
    m_keyError.reset();
    forgetKeyDetails();
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty()) {
        m_keyError = QStringLiteral("Clipboard is empty.");
    } else if (acceptKey(text)) {
        m_keySource = QStringLiteral("Pasted from clipboard");
    } else {
        m_keyError = m_texts.clipboardHoldsNoKey;
    }
    rebuildKeyStatus();
}

void AppReviewSetupWizard::clearKey()
{
    dropKey();
    m_keySource.reset();
    rebuildKeyStatus();
}

void AppReviewSetupWizard::addKeyLoader(QVBoxLayout* column, const QString& label,
                                        const QString& explanation, const QString& chooseLabel)
{
    column->addWidget(fieldLabel(label));
    column->addWidget(new StyledTextLabel(explanation, TextStyles::bodySmall, LabelStyles::muted));
    column->addWidget(AppReviewSetupParts::loadRow(
        chooseLabel, [this] { loadKeyFile(); }, [this] { loadKeyFromClipboard(); }));
    m_keyStatus = new QWidget;
    m_keyStatus->setObjectName(m_texts.prefix + QStringLiteral("-key-status"));
    auto* status = new QVBoxLayout(m_keyStatus);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(ZoomScope::pxi(m_keyStatus, 8));
    column->addWidget(m_keyStatus);
}

void AppReviewSetupWizard::rebuildKeyStatus()
{
    QLayout* layout = m_keyStatus->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_keySource) {
        layout->addWidget(
            AppReviewSetupParts::keySourceBox(*m_keySource, keyLine(), [this] { clearKey(); }));
    }
    if (m_keyError) {
        auto* line = new StyledTextLabel(*m_keyError, TextStyles::bodySmall, LabelStyles::danger);
        line->setObjectName(m_texts.prefix + QStringLiteral("-key-error"));
        layout->addWidget(line);
    }
    refresh();
}

void AppReviewSetupWizard::rebuildLastStep()
{
    replaceStep(kLastStep, buildLastStep());
    refresh();
}

void AppReviewSetupWizard::rebuildLaterSteps()
{
    replaceStep(kValidatingStep, buildValidatingStep());
    rebuildLastStep();
}

QWidget* AppReviewSetupWizard::buildValidatingStep()
{
    QPointer<AppReviewSetupWizard> self(this);
    return AppReviewSetupParts::validatingStep(
        m_texts.validating, isSubmitting(), error(),
        [self] {
            if (self) {
                AsyncErrors::detach(self->validate());
            }
        },
        [self] {
            if (self) {
                self->go(kCredentialsStep);
            }
        });
}

void AppReviewSetupWizard::addProvisionError(QVBoxLayout* column) const
{
    if (error()) {
        auto* line = new StyledTextLabel(*error(), TextStyles::bodySmall, LabelStyles::danger);
        line->setObjectName(m_texts.prefix + QStringLiteral("-provision-error"));
        column->addWidget(line);
    }
}

QString AppReviewSetupWizard::failureText(
    const QString& failure,
    const std::function<std::optional<QString>(const QString&)>& ownFailureText) const
{
    if (failure.contains(QLatin1String("404")) || failure.contains(QLatin1String("501"))) {
        return QStringLiteral("I can't reach the %1 setup endpoint on our side yet \u2014 your "
                              "credentials look right, but the backend route hasn't shipped. Let "
                              "support know and they'll wire it.")
            .arg(m_texts.routeName);
    }
    if (ownFailureText) {
        if (std::optional<QString> own = ownFailureText(failure)) {
            return *own;
        }
    }
    return KeySetupRules::shownFailure(failure);
}

QCoro::Task<void>
AppReviewSetupWizard::runCheck(QString path, nlohmann::ordered_json body, QString fallback,
                               std::function<bool(const nlohmann::ordered_json&)> accept,
                               std::function<std::optional<QString>(const QString&)> ownFailureText)
{
    if (!canSubmit() || isSubmitting()) {
        co_return;
    }
    setError(std::nullopt);
    QCoro::Task<std::optional<KeySetupCall>> calling =
        submission().call(std::move(path), std::move(body));
    refresh();
    rebuildLaterSteps();
    const std::optional<KeySetupCall> answer = co_await std::move(calling);
    if (!answer) {
        co_return;
    }
    const KeySetupCall& reply = *answer;
    std::optional<QString> failure;
    if (!reply.answered) {
        failure = reply.failureText;
    } else {
        const nlohmann::ordered_json data =
            reply.body.is_object() ? reply.body : nlohmann::ordered_json::object();
        const auto ok = data.find("ok");
        const auto connection = data.find("connectionId");
        if (ok == data.end() || !ok->is_boolean() || !ok->get<bool>()) {
            const std::optional<QString> refusal = JsonRead::lenientText(data, "error");
            failure = refusal && !refusal->isEmpty() ? *refusal : fallback;
        } else if (connection == data.end() || !connection->is_string() ||
                   connection->get<std::string>().empty() || !accept(data)) {
            // Without a connection there is nothing to provision under.
            failure = fallback;
        } else {
            m_connectionId = QString::fromStdString(connection->get<std::string>());
        }
    }
    refresh();
    if (failure) {
        setError(failureText(*failure, ownFailureText));
        rebuildLaterSteps();
        co_return;
    }
    rebuildLaterSteps();
    go(kLastStep);
}

QCoro::Task<void> AppReviewSetupWizard::provision(QString path, const char* listKey,
                                                  QStringList picked)
{
    if (!m_connectionId || isSubmitting()) {
        co_return;
    }
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["connectionId"] = m_connectionId->toStdString();
    body[listKey] = JsonWrite::textList(picked);
    QCoro::Task<std::optional<KeySetupCall>> calling =
        submission().call(std::move(path), std::move(body));
    refresh();
    const std::optional<KeySetupCall> answer = co_await std::move(calling);
    if (!answer) {
        co_return;
    }
    const KeySetupCall& reply = *answer;
    refresh();
    if (reply.answered) {
        closeWithTrue();
        co_return;
    }
    setError(KeySetupRules::shownFailure(reply.failureText));
    replaceStep(kLastStep, buildLastStep());
}
