#include "pages/inbox/pending_action_detail_page.h"

#include "models/decision_draft_payload.h"
#include "models/pending_action_record.h"
#include "state/composer_capabilities.h"
#include "state/literal_send_binding.h"
#include "state/navigation_sink.h"
#include "state/pending_action_detail_controller.h"
#include "state/team_context_view_model.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/app_scaffold.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/external_link_policy.h"
#include "widgets/composer/composer.h"
#include "widgets/composer/height_reporter.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/pending_action/decision_draft_detail.h"
#include "widgets/pending_action/pending_action_content.h"
#include "widgets/pending_action/pending_action_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kTitleForDetailPage = u"Approval Required"_s;

// What a call of a closed page does: nothing.
QCoro::Task<void> noCall()
{
    co_return;
}

QCoro::Task<std::optional<QString>> noSave()
{
    co_return std::nullopt;
}

// The body of the page: the content fills it; the composer, when offered, sits over its foot.
class DetailPageBody final : public QWidget {
public:
    std::function<void()> onResize;
    std::function<void()> onEmptyPress;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (onResize) {
            onResize();
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (onEmptyPress) {
            onEmptyPress();
        }
        QWidget::mousePressEvent(event);
    }
};

std::shared_ptr<const ComposerCapabilities>
capabilitiesForDetailPage(const nlohmann::ordered_json& record)
{
    const nlohmann::ordered_json payload = PendingActionRecord::payload(record);
    QString channel;
    QString target;
    if (PendingActionRecord::actionType(record) == u"DM_REPLY"_s) {
        channel = PendingActionRecord::platformName(record);
        target = PendingActionRecord::text(payload, "contactDisplay");
        if (target.isEmpty()) {
            target = u"this contact"_s;
        }
    } else {
        QString platform = PendingActionRecord::firstPresent(payload, {"platform"})
                               .value_or(PendingActionRecord::text(record, "platform"));
        channel = platform.isEmpty() ? u"this platform"_s
                                     : platform.left(1).toUpper() + platform.mid(1).toLower();
        target = PendingActionRecord::text(payload, "commentAuthorName");
        if (target.isEmpty()) {
            target = u"this commenter"_s;
        }
    }
    LiteralSendBinding binding{channel, target, u"pending_action_draft"_s};
    return ComposerCapabilities::make({
        .literalBinding = std::move(binding),
        .paPending = true,
        .youModeHint = u"Edit the draft above, or type your own version here…"_s,
        .youDisclaimer = u"This updates the draft above. Nothing sends until you tap Approve."_s,
    });
}

} // namespace

PendingActionDetailPage::PendingActionDetailPage(QString id, QString path, Environment environment,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_id(std::move(id))
    , m_env(std::move(environment))
{
    setObjectName(u"PendingActionDetailPage"_s);
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    if (!m_env.openExternal) {
        m_env.openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    if (!m_env.copyToClipboard) {
        m_env.copyToClipboard = [](const QString& text) {
            QGuiApplication::clipboard()->setText(text);
        };
    }
    if (!m_env.session) {
        m_env.session = []() -> std::optional<SessionContext> { return std::nullopt; };
    }
    PendingActionDetailController::Environment controllerEnv;
    controllerEnv.documentsFolder = m_env.documentsFolder;
    QPointer<PendingActionDetailPage> page(this);
    controllerEnv.confirm =
        [page](PendingActionDetailController::ConfirmRequest request) -> QCoro::Task<bool> {
        if (!page) {
            co_return false;
        }
        ElegantConfirmOptions options;
        options.body = request.body;
        if (!request.detail.isEmpty()) {
            auto* body = PendingActionParts::column(8);
            PendingActionParts::columnLayout(body)->addWidget(
                PendingActionParts::text(request.body, TextStyles::bodyMedium));
            PendingActionParts::columnLayout(body)->addWidget(PendingActionParts::text(
                request.detail, TextStyles::bodySmall, PendingActionParts::secondaryText()));
            options.bodyWidget = body;
        }
        const std::optional<bool> answer = co_await showElegantConfirm(
            page, request.title, request.confirmLabel, std::move(options));
        co_return answer == true;
    };
    m_controller = std::make_unique<PendingActionDetailController>(m_id, std::move(controllerEnv));

    QPointer<PendingActionDetailPage> self(this);
    m_frame = ScreenFrame::install(
        this,
        {.title = kTitleForDetailPage,
         .showBack = true,
         // The hide-keyboard control is a text button that follows the composer's focus.
         .extraActions = {[self](QWidget* parent) -> QWidget* {
             auto* icon =
                 new LineIconView(AppIcons::chevronDown, 18, PendingActionParts::primaryText());
             auto* button = new TextActionButton(
                 icon,
                 [self] {
                     if (self) {
                         self->dismissKeyboard();
                     }
                 },
                 parent);
             button->setToolTip(u"Hide keyboard"_s);
             button->setAccessibleName(u"Hide keyboard"_s);
             button->setObjectName(u"pendingActionHideKeyboard"_s);
             button->setVisible(self && self->m_composerHasFocus);
             if (self) {
                 QObject::connect(self.data(), &PendingActionDetailPage::composerFocusChanged,
                                  button, &QWidget::setVisible);
             }
             return button;
         }},
         // The composer floats over the body, at its bottom edge; a press on the body's empty
         // room puts the keyboard away.
         .wrapBody =
             [this](QWidget* states) {
                 auto* body = new DetailPageBody;
                 body->setObjectName(u"pendingActionBody"_s);
                 body->onResize = [this] { placeComposer(); };
                 body->onEmptyPress = [this] { dismissKeyboard(); };
                 auto* bodyLayout = new QVBoxLayout(body);
                 bodyLayout->setContentsMargins(0, 0, 0, 0);
                 bodyLayout->addWidget(states);
                 m_body = body;
                 return body;
             },
         .states = {
             .loading =
                 [this] {
                     keepDecisionDraft();
                     auto* skeleton = PendingActionParts::column();
                     skeleton->setObjectName(u"pendingActionSkeleton"_s);
                     auto* card = PendingActionParts::card();
                     QVBoxLayout* body = PendingActionParts::cardBody(card);
                     // The title's bar, then two lines of text across the card.
                     body->addWidget(new SkeletonBlock({SkeletonShape::bar({0, 0, 220, 18}),
                                                        SkeletonShape::bar({0, 30, 0, 14}),
                                                        SkeletonShape::bar({0, 52, 0, 14})},
                                                       SkeletonStyles::shimmerZoomed, 66));
                     PendingActionParts::addGap(body, 20);
                     // Two equal blocks where the action buttons go.
                     auto* row = new QWidget;
                     auto* rowLayout = new QHBoxLayout(row);
                     rowLayout->setContentsMargins(0, 0, 0, 0);
                     rowLayout->setSpacing(0);
                     for (int i = 0; i < 2; ++i) {
                         if (i > 0) {
                             rowLayout->addWidget(new ScaledGap(0, 12));
                         }
                         rowLayout->addWidget(
                             new SkeletonBlock({SkeletonShape::block({0, 0, 0, 44}, 8)},
                                               SkeletonStyles::shimmerZoomed, 44),
                             1);
                     }
                     body->addWidget(row);
                     PendingActionParts::columnLayout(skeleton)->addWidget(card);
                     PendingActionParts::columnLayout(skeleton)->addStretch(1);
                     skeleton->setAccessibleName(u"Loading"_s);
                     return scrolledPhase(skeleton, false);
                 },
             .error =
                 [this](const QString& message, std::function<void()>) {
                     keepDecisionDraft();
                     QPointer<PendingActionDetailController> controller(m_controller.get());
                     auto* retry =
                         new CleanButton(u"Try Again"_s, CleanButtonVariant::primary, [controller] {
                             if (controller) {
                                 AsyncErrors::detach(controller->load());
                             }
                         });
                     retry->setAccessibleName(u"Try Again"_s);
                     auto* error = new StateCard({.icon = AppIcons::circleExclamationPoint,
                                                  .title = message,
                                                  .buttons = {retry}},
                                                 StateCardStyles::pageErrorCentred);
                     error->setObjectName(u"pendingActionError"_s);
                     // A failed load's card takes the body's height; a missing record's stands
                     // at the top.
                     return scrolledPhase(error, m_controller->error().has_value());
                 },
             // The content is filled from the record on every change, in the same scroll area.
             .content = [this] { return scrolledPhase(nullptr, false); },
         }});
    m_scaffold = m_frame->scaffold();
    PhaseSource phases;
    phases.phase = [this] {
        const PendingActionDetailController& c = *m_controller;
        if (c.isLoading()) {
            return PageStates::Phase::loading;
        }
        if (c.error() || !c.record()) {
            return PageStates::Phase::error;
        }
        return PageStates::Phase::content;
    };
    phases.errorText = [this] { return m_controller->error().value_or(QString()); };
    phases.contentShown = [this] { fillContent(); };
    phases.changed = [this] { rebuildComposer(); };
    m_frame->bind(m_controller.get(), std::move(phases));

    connect(m_controller.get(), &PendingActionDetailController::toastRequested, this,
            [this](const PendingActionDetailController::Toast& toast) {
                showToast(this, toast.title, toast.message, toast.variant);
            });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    if (m_env.team) {
        connect(m_env.team.data(), &TeamContextViewModel::changed, this,
                [this] { m_frame->refresh(); });
    }

    const auto serializeRecord = [this]() -> std::optional<JsonObject> {
        if (!m_controller->record()) {
            return std::nullopt;
        }
        return serialize();
    };
    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this,
        m_env.screenContext
            ? m_env.screenContext
            : ScreenContextRegistrar::Lookup([]() -> ActiveScreenContext* { return nullptr; }),
        path, QString::fromLatin1(kSourceId), serializeRecord, u"This approval"_s);

    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

PendingActionDetailPage::~PendingActionDetailPage()
{
    m_screenContext.reset();
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QScrollArea* PendingActionDetailPage::scrollArea() const
{
    return m_scroll.data();
}

QWidget* PendingActionDetailPage::currentContent() const
{
    return m_scroll ? m_scroll->widget() : nullptr;
}

DecisionDraftDetail* PendingActionDetailPage::decisionDraftDetail() const
{
    return m_decisionDraft.data();
}

Composer* PendingActionDetailPage::composer() const
{
    return m_composer;
}

JsonObject PendingActionDetailPage::serialize() const
{
    return PendingActionRecord::serialize(
        m_id, m_controller->record().value_or(nlohmann::ordered_json::object()));
}

bool PendingActionDetailPage::isCalendarLeader() const
{
    if (const HomeContextBridge* bridge = HomeContextBridge::maybeOf(this)) {
        return bridge->hasOwnWorkspace() && !bridge->activeMembership();
    }
    const std::optional<SessionContext> session = m_env.session ? m_env.session() : std::nullopt;
    if (!session || !session->hasOwnWorkspace()) {
        return false;
    }
    // Acting in another leader's workspace: that leader decides.
    return !(m_env.team && m_env.team->currentLeaderId());
}

double PendingActionDetailPage::composerBottomPadding() const
{
    if (!m_controller->composerEligible()) {
        return 140;
    }
    return m_composerHeight > 0 ? m_composerHeight + 16 : 220;
}

QWidget* PendingActionDetailPage::holderFor(QWidget* inner, bool fills)
{
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* holderLayout = new QVBoxLayout(holder);
    const int bottom = ZoomScope::pxi(this, composerBottomPadding());
    holderLayout->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 16),
                                     ZoomScope::pxi(this, 16), bottom);
    holderLayout->addWidget(inner, fills ? 1 : 0);
    if (!fills) {
        holderLayout->addStretch(1);
    }
    return holder;
}

QWidget* PendingActionDetailPage::scrolledPhase(QWidget* inner, bool fills)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    ThemedScrollBar::install(scroll);
    m_scroll = scroll;
    if (inner) {
        QWidget* holder = holderFor(inner, fills);
        scroll->setWidget(holder);
        holder->setAutoFillBackground(false);
    }
    return scroll;
}

void PendingActionDetailPage::keepDecisionDraft()
{
    if (m_decisionDraft) {
        // Taken out of the old content before that goes.
        m_decisionDraft->hide();
        m_decisionDraft->setParent(nullptr);
    }
}

void PendingActionDetailPage::fillContent()
{
    PendingActionDetailController& c = *m_controller;
    if (!m_scroll || !c.record()) {
        return;
    }
    keepDecisionDraft();
    QWidget* inner = nullptr;
    {
        if (PendingActionRecord::contentKindOf(*c.record()) ==
            PendingActionRecord::ContentKind::emailReply) {
            c.seedEmailReply();
        }
        QPointer<PendingActionDetailPage> self(this);
        QPointer<PendingActionDetailController> controller(m_controller.get());
        const auto run = [controller](auto call) {
            return [controller, call] {
                if (controller) {
                    AsyncErrors::detach(call(*controller));
                }
            };
        };
        PendingActionContentInputs inputs;
        inputs.record = *c.record();
        inputs.isProcessing = c.isProcessing();
        inputs.isDownloading = c.isDownloading();
        inputs.isRegenerating = c.isRegenerating();
        inputs.composerMode = c.composerMode();
        inputs.isCalendarLeader = isCalendarLeader();
        inputs.draftEdit = &c.draftEdit();
        inputs.emailReply = &c.emailReply();
        inputs.approve =
            run([](PendingActionDetailController& x) { return x.approveGeneralized(); });
        inputs.decline = [self] {
            if (self) {
                self->showRejectDialog(false);
            }
        };
        inputs.postNow = run([](PendingActionDetailController& x) { return x.approveBroadcast(); });
        inputs.declineBroadcast = [self] {
            if (self) {
                self->showRejectDialog(true);
            }
        };
        inputs.markBroadcastPosted =
            run([](PendingActionDetailController& x) { return x.markBroadcastPosted(); });
        inputs.markReplyPosted = run([](PendingActionDetailController& x) {
            return x.approveGeneralized(u"Marked as posted"_s, true);
        });
        inputs.sendEmailReply =
            run([](PendingActionDetailController& x) { return x.approveEmailReply(); });
        inputs.download = [controller](const QList<nlohmann::ordered_json>& items,
                                       const QString& label) {
            if (controller) {
                AsyncErrors::detach(controller->downloadMedia(items, label));
            }
        };
        inputs.openPlatform = [self] {
            if (self) {
                self->openPlatform();
            }
        };
        inputs.openUrl = [self](const QString& url) {
            if (self) {
                self->openLink(url);
            }
        };
        inputs.copyText = [self](const QString& text) {
            if (!self) {
                return;
            }
            self->m_env.copyToClipboard(text);
            showSuccess(self, u"Text copied"_s);
        };
        inputs.push = [self](const QString& location) {
            if (self) {
                self->m_env.push(location);
            }
        };
        inputs.proposeAlternative = [self] {
            if (!self) {
                return;
            }
            showInfo(self, u"Open the calendar to propose a different time."_s);
            self->m_env.push(u"/calendar"_s);
        };
        inputs.selectedRecipients = c.currentRecipientSelection();
        inputs.toggleRecipient = [controller](const nlohmann::ordered_json& recipient) {
            if (controller) {
                controller->toggleRecipient(recipient);
            }
        };
        inputs.approveAllRecipients =
            run([](PendingActionDetailController& x) { return x.approveAllRecipients(); });
        inputs.approveSelectedRecipients =
            run([](PendingActionDetailController& x) { return x.approveSelectedRecipients(); });
        if (PendingActionRecord::contentKindOf(*c.record()) ==
            PendingActionRecord::ContentKind::decisionDraft) {
            inner = buildDecisionDraftContent();
        } else {
            if (m_decisionDraft) {
                m_decisionDraft->deleteLater();
                m_decisionDraft = nullptr;
            }
            inner = buildPendingActionContent(inputs);
        }
    }

    QWidget* holder = holderFor(inner, false);
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (QWidget* old = m_scroll->takeWidget()) {
        // Later: the old content may hold the button whose press is being handled.
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(holder);
    holder->setAutoFillBackground(false);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void PendingActionDetailPage::rebuildComposer()
{
    PendingActionDetailController& c = *m_controller;
    if (!c.composerEligible()) {
        if (m_composerHost) {
            m_composerHost->hide();
            m_composerHost->deleteLater();
        }
        m_composerHost = nullptr;
        m_composer = nullptr;
        return;
    }
    QPointer<PendingActionDetailController> controller(m_controller.get());
    ComposerInputs inputs;
    inputs.textController = &c.composerText();
    inputs.horizontalPadding = 20;
    inputs.onSend = [controller](const QString& text, const QList<Attachment>&) {
        if (controller) {
            controller->handleComposerSend(text);
        }
    };
    inputs.defaultHint = u"What can I do for you today?"_s;
    inputs.enabled = !c.isProcessing() && !c.isRegenerating();
    inputs.loading = c.isRegenerating();
    inputs.showAttachButton = false;
    inputs.showDisclaimer = true;
    inputs.mode = c.composerMode();
    inputs.capabilities = capabilitiesForDetailPage(*c.record());
    inputs.onModeChange = [controller](ComposerMode mode) {
        if (controller) {
            controller->handleComposerModeChanged(mode);
        }
    };
    inputs.aiStatus = c.aiStatus();
    inputs.toggleInsideCompactBar = true;
    if (m_composer) {
        m_composer->setInputs(std::move(inputs));
    } else {
        auto* composer = new Composer(std::move(inputs));
        composer->setObjectName(u"pendingActionComposer"_s);
        QPointer<PendingActionDetailPage> self(this);
        m_composerHost = new HeightReporter(
            [self](double height) {
                if (self) {
                    self->onComposerHeight(height);
                }
            },
            composer, m_body);
        m_composer = composer;
        m_composerHost->show();
    }
    placeComposer();
}

void PendingActionDetailPage::placeComposer()
{
    if (!m_composerHost) {
        return;
    }
    const int width = m_body->width();
    const int height = m_composerHost->hasHeightForWidth() ? m_composerHost->heightForWidth(width)
                                                           : m_composerHost->sizeHint().height();
    m_composerHost->setGeometry(0, m_body->height() - height, width, height);
    m_composerHost->raise();
}

void PendingActionDetailPage::onComposerHeight(double height)
{
    const double logical = height / std::max(0.01, ZoomScope::of(this));
    if (std::fabs(logical - m_composerHeight) < 0.5) {
        return;
    }
    m_composerHeight = logical;
    if (QWidget* holder = currentContent()) {
        QMargins margins = holder->layout()->contentsMargins();
        margins.setBottom(ZoomScope::pxi(this, composerBottomPadding()));
        holder->layout()->setContentsMargins(margins);
    }
    placeComposer();
}

void PendingActionDetailPage::onFocusChanged(QWidget* now)
{
    const bool focused = m_composer && now && m_composer->isAncestorOf(now);
    if (focused == m_composerHasFocus) {
        return;
    }
    m_composerHasFocus = focused;
    Q_EMIT composerFocusChanged(focused);
}

void PendingActionDetailPage::dismissKeyboard()
{
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        focus->clearFocus();
    }
}

void PendingActionDetailPage::showRejectDialog(bool broadcast)
{
    QPointer<PendingActionDetailPage> self(this);
    auto* body = PendingActionParts::column();
    PendingActionParts::columnLayout(body)->addWidget(
        PendingActionParts::text(u"Optional: provide a reason"_s, TextStyles::bodyMedium));
    PendingActionParts::addGap(PendingActionParts::columnLayout(body), 12);
    auto* field = PendingActionParts::boundField(&m_controller->rejectReason(),
                                                 u"Reason (optional)"_s, 1, 3, true);
    field->setTextCapitalization(ElegantTextField::Capitalization::none);
    field->setObjectName(u"pendingActionRejectReason"_s);
    PendingActionParts::columnLayout(body)->addWidget(field);
    ElegantConfirmOptions options;
    options.bodyWidget = body;
    options.cancelLabel = u"Cancel"_s;
    AsyncErrors::detach([](QPointer<PendingActionDetailPage> page, bool broadcast,
                           ElegantConfirmOptions options) -> QCoro::Task<void> {
        const std::optional<bool> confirmed = co_await showElegantConfirm(
            page, u"Decline this draft"_s, u"Decline"_s, std::move(options));
        if (!page || confirmed != true) {
            co_return;
        }
        PendingActionDetailController& controller = *page->m_controller;
        if (broadcast) {
            co_await controller.rejectBroadcast();
        } else {
            co_await controller.rejectGeneralized();
        }
    }(self, broadcast, std::move(options)));
}

void PendingActionDetailPage::openPlatform()
{
    const std::optional<nlohmann::ordered_json>& record = m_controller->record();
    if (!record) {
        return;
    }
    // The channel's app first, then its site; only links that open a channel are handed over.
    for (const std::optional<QString>& link : {PendingActionRecord::platformAppScheme(*record),
                                               PendingActionRecord::platformWebUrl(*record)}) {
        if (link && ExternalLinkPolicy::isAllowedChannelLink(*link) &&
            m_env.openExternal(QUrl(link->trimmed(), QUrl::StrictMode))) {
            return;
        }
    }
}

void PendingActionDetailPage::openLink(const QString& url)
{
    if (ExternalLinkPolicy::isAllowedChannelLink(url)) {
        m_env.openExternal(QUrl(url.trimmed(), QUrl::StrictMode));
    }
}

QWidget* PendingActionDetailPage::buildDecisionDraftContent()
{
    const nlohmann::ordered_json& record = *m_controller->record();
    const QString status = PendingActionRecord::status(record);
    const bool processed = PendingActionRecord::isProcessedStatus(status);
    QPointer<PendingActionDetailPage> self(this);
    QPointer<PendingActionDetailController> controller(m_controller.get());
    DecisionDraftDetail::Inputs inputs;
    inputs.actionId = m_id;
    inputs.payload = PendingActionRecord::payload(record);
    inputs.decisionLabels = DecisionDraftPayload::decisionLabels(record);
    if (processed) {
        // Read only: every control disabled, no action row, actions that do nothing.
        inputs.hostBusy = true;
        inputs.showActions = false;
        inputs.approve = [](const std::optional<QString>&) {};
        inputs.decline = []() -> QCoro::Task<void> { co_return; };
        inputs.refine = []() -> QCoro::Task<void> { co_return; };
        inputs.reload = []() -> QCoro::Task<void> { co_return; };
    } else {
        inputs.hostBusy = m_controller->isProcessing();
        inputs.showActions = true;
        // Not a coroutine: the channel is handed to the controller's own call as a named copy.
        inputs.approve = [controller](const std::optional<QString>& channel) {
            if (controller) {
                const std::optional<QString> chosen = channel;
                AsyncErrors::detach(controller->approveDecisionDraft(chosen));
            }
        };
        inputs.decline = [self]() -> QCoro::Task<void> {
            if (self) {
                self->showRejectDialog(false);
            }
            co_return;
        };
        inputs.refine = [self]() -> QCoro::Task<void> {
            if (self) {
                self->promptForDecisionDraftRefine();
            }
            co_return;
        };
        inputs.reload = [controller]() -> QCoro::Task<void> {
            if (controller) {
                co_await controller->load();
            }
        };
    }
    if (m_decisionDraft) {
        m_decisionDraft->setInputs(std::move(inputs));
    } else {
        DecisionDraftDetail::Environment env;
        env.push = [self](const QString& location) {
            if (self) {
                self->m_env.push(location);
            }
        };
        // Not coroutines: the arguments are handed to the controller's own calls.
        env.compose = [controller](QString actionId, QString channel) {
            return controller
                       ? controller->composeDecisionDraft(std::move(actionId), std::move(channel))
                       : noCall();
        };
        env.updateContact = [controller](QString contactId, std::optional<QString> email,
                                         std::optional<QString> phone,
                                         std::optional<QString> adoptedFrom) {
            return controller
                       ? controller->updateDraftRecipient(std::move(contactId), std::move(email),
                                                          std::move(phone), std::move(adoptedFrom))
                       : noSave();
        };
        m_decisionDraft = new DecisionDraftDetail(std::move(inputs), std::move(env));
    }
    m_decisionDraft->show();
    auto* content = PendingActionParts::column();
    content->setObjectName(QStringLiteral("pendingActionContent"));
    QVBoxLayout* layout = PendingActionParts::columnLayout(content);
    layout->addWidget(m_decisionDraft);
    if (processed) {
        PendingActionParts::addGap(layout, 16);
        layout->addWidget(PendingActionParts::alreadyProcessedCard(status));
    }
    return content;
}

void PendingActionDetailPage::promptForDecisionDraftRefine()
{
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("decisionDraftRefineField"));
    field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    field->setMinLines(3);
    field->setMaxLines(6);
    field->setTextCapitalization(ElegantTextField::Capitalization::sentences);
    field->setAutofocus(true);
    field->setHintText(QStringLiteral("e.g. shorter; lead with the question; pick a softer tone"));
    field->setAccessibleName(QStringLiteral("What should I change?"));
    ElegantConfirmOptions options;
    options.bodyWidget = field;
    options.cancelLabel = QStringLiteral("Cancel");
    QPointer<ElegantTextField> input(field);
    QPointer<PendingActionDetailPage> page(this);
    AsyncErrors::detach([](QPointer<PendingActionDetailPage> page, QPointer<ElegantTextField> input,
                           ElegantConfirmOptions options) -> QCoro::Task<void> {
        // Read before the dialog closes: the field goes with it.
        auto typed = std::make_shared<QString>();
        if (input) {
            QObject::connect(input.data(), &ElegantTextField::textEdited, input.data(),
                             [typed](const QString& text) { *typed = text; });
        }
        const std::optional<bool> answer =
            co_await showElegantConfirm(page, QStringLiteral("What should I change?"),
                                        QStringLiteral("Send"), std::move(options));
        if (input) {
            *typed = input->text();
        }
        if (!page || answer != true || typed->trimmed().isEmpty()) {
            co_return;
        }
        showWarning(page, QStringLiteral("Not ready yet"),
                    QStringLiteral("Refining this draft isn't wired up yet."));
    }(page, input, std::move(options)));
}
