#pragma once

#include "proposal_kind_samples.h"
#include "proposal_test_support.h"
#include "state/chat_test_support.h"
#include "support/scripted_web_authenticator.h"

#include "config/brand_config.h"
#include "models/chat_resume_event.h"
#include "services/platform/web_authenticator.h"
#include "services/rest/connections/oauth_asset_picker.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/hitl_payload_controller.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/payload_kind_functions.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/prerequisite_connect_tile.h"
#include "widgets/proposals/proposal_text_field.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/source_candidate_row.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

// Shared pieces of the prerequisite card tests.
namespace PrerequisiteTest {

// The accessible name of the card's chip, or "<none>".
inline QString chipOf(const QWidget* root)
{
    const auto* chip = root->findChild<QWidget*>(QStringLiteral("prerequisiteChip"));
    return chip ? chip->accessibleName() : QStringLiteral("<none>");
}

// The connect tile a card shows now, or null.
inline PrerequisiteConnectTile* tileOf(const QWidget* root)
{
    return root->findChild<PrerequisiteConnectTile*>();
}

// What a prerequisite card shows under its header, a part a line in a fixed order and only
// the parts it has: the connect tile, the note under it, the source's intent, its one candidate
// or its rows (with "*" when selected and "+" with "Best match"), the subject's name and kind,
// what it picked up ("name=value" a row) and the reason.
inline QString shownParts(const QWidget* card)
{
    QStringList parts;
    const auto text = [card](const char* name) {
        const auto* label = card->findChild<StyledTextLabel*>(QString::fromLatin1(name));
        return label ? std::optional<QString>(label->text()) : std::nullopt;
    };
    if (const auto* tile = tileOf(card)) {
        parts.append(QStringLiteral("tile: ") + tile->text());
    }
    if (const auto note = text("prerequisiteNote")) {
        parts.append(QStringLiteral("note: ") + *note);
    }
    if (const auto intent = text("sourceIntent")) {
        parts.append(QStringLiteral("intent: ") + *intent);
    }
    if (const auto one = text("sourceSingleCandidateLabel")) {
        // A single candidate has no radio rows.
        const bool rows = card->findChild<SourceCandidateRow*>() != nullptr;
        parts.append(QStringLiteral("one: ") + *one +
                     (rows ? QStringLiteral(" (with rows)") : QString()));
    } else if (const QList<SourceCandidateRow*> rows = card->findChildren<SourceCandidateRow*>();
               !rows.isEmpty()) {
        QStringList shown;
        for (const SourceCandidateRow* row : rows) {
            shown.append(row->label() + (row->isSelected() ? QStringLiteral("*") : QString()) +
                         (row->showsBestMatch() ? QStringLiteral("+") : QString()));
        }
        parts.append(QStringLiteral("list: ") + shown.join(QStringLiteral(", ")));
    }
    if (const auto* name = card->findChild<ProposalTextField*>()) {
        parts.append(QStringLiteral("name: ") + name->text());
    }
    if (const auto* picker = card->findChild<ElegantSelect*>()) {
        parts.append(QStringLiteral("kind: ") + picker->shownText());
    }
    if (card->findChild<QWidget*>(QStringLiteral("subjectHints"))) {
        QStringList rows;
        for (const QWidget* row : card->findChildren<QWidget*>(QStringLiteral("subjectHintRow"))) {
            rows.append(ProposalTest::namedText(row, "subjectHintName") + QLatin1Char('=') +
                        ProposalTest::namedText(row, "subjectHintValue"));
        }
        parts.append(QStringLiteral("hints: ") + rows.join(QStringLiteral("; ")));
    }
    if (const auto reason = text("prerequisiteReason")) {
        parts.append(QStringLiteral("why: ") + *reason);
    }
    return parts.join(QLatin1Char('\n'));
}

// The three prerequisite kinds, as a test row names them ("connection", "source adapter",
// "subject create"): their body and answers as the chat's registry serves them, the window they
// are tried in and their wire name.
struct PrerequisiteKindUnderTest {
    PayloadRenderFn render;
    PayloadComposeFn confirm;
    PayloadComposeFn cancel;
    QSize size;
    ChatPayloadKind payloadKind;
    const char* wireName;

    PrerequisiteKindUnderTest(const DescribedPayloadKind& kind, QSize size, const char* wireName)
        : render(kind.entry.render)
        , confirm(kind.entry.confirmEvent)
        , cancel(kind.entry.cancelEvent)
        , size(size)
        , payloadKind(kind.kind)
        , wireName(wireName)
    {
    }
};

inline const PrerequisiteKindUnderTest& prerequisiteKind(const QString& name)
{
    static const PrerequisiteKindUnderTest connection{
        connectionPrerequisiteKind(), {520, 420}, "connection-prerequisite-v1"};
    static const PrerequisiteKindUnderTest sourceAdapter{
        sourceAdapterPrerequisiteKind(), {520, 520}, "source-adapter-prerequisite-v1"};
    static const PrerequisiteKindUnderTest subjectCreate{
        subjectCreatePrerequisiteKind(), {520, 620}, "subject-create-prerequisite-v1"};
    if (name == QLatin1String("connection")) {
        return connection;
    }
    if (name == QLatin1String("source adapter")) {
        return sourceAdapter;
    }
    Q_ASSERT(name == QLatin1String("subject create"));
    return subjectCreate;
}

// A shown window of `size` that a prerequisite body renders into, with the message it reads and
// the controller that keeps its card state across renders.
struct PrerequisiteBodyWindow {
    HitlPayloadController controller;
    std::unique_ptr<QWidget> window;
    std::optional<Message> message;

    QWidget* mount(const PayloadRenderFn& render, const nlohmann::ordered_json& payload, QSize size,
                   const QString& interruptId = QStringLiteral("int-1"))
    {
        message = ProposalTest::interruptMessage(payload, interruptId);
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        QWidget* body = render(window.get(), *message, controller);
        column->addWidget(body);
        window->resize(size);
        window->show();
        return body;
    }
    // Renders `kind`'s body of `payload` into a new shown window.
    QWidget* mount(const PrerequisiteKindUnderTest& kind, const nlohmann::ordered_json& payload,
                   const QString& interruptId = QStringLiteral("int-1"))
    {
        return mount(kind.render, payload, kind.size, interruptId);
    }
    // Renders the body again into the same window, with the same controller.
    QWidget* renderAgain(const PayloadRenderFn& render)
    {
        QWidget* body = render(window.get(), *message, controller);
        window->layout()->addWidget(body);
        return body;
    }
    // The exact JSON of the event `compose` gives for the mounted message now.
    QString eventOf(const PayloadComposeFn& compose)
    {
        return ProposalTest::eventJson(compose(nullptr, *message, controller));
    }
    void reset()
    {
        window.reset();
        controller = HitlPayloadController();
    }
};

// One prerequisite kind's body mounted in a shown window, read as that kind's card.
template <typename Card> struct PrerequisiteCardWindow : PrerequisiteBodyWindow {
    explicit PrerequisiteCardWindow(QString kindName)
        : kind(std::move(kindName))
    {
    }
    Card* mount(const nlohmann::ordered_json& payload)
    {
        return qobject_cast<Card*>(PrerequisiteBodyWindow::mount(prerequisiteKind(kind), payload));
    }
    // The card drawn again into the same window, with the same controller.
    Card* renderAgain()
    {
        return qobject_cast<Card*>(
            PrerequisiteBodyWindow::renderAgain(prerequisiteKind(kind).render));
    }
    // The exact JSON of the confirm event for the mounted message now.
    QString confirmed() { return eventOf(prerequisiteKind(kind).confirm); }

    QString kind;
};

// Records where the cards send the user (routes pushed, addresses handed to the browser)
// instead of going there; the browser takes an address unless told otherwise. Restores the
// real handlers when it goes.
class LinkRecorder final {
public:
    LinkRecorder()
    {
        ChatLinkEnvironment& environment = ChatLinkEnvironment::current();
        environment.push = [this](const QString& route) { pushed.append(route); };
        environment.launch = [this](const QUrl& url) {
            launched.append(url.toString());
            return browserTakes;
        };
    }
    ~LinkRecorder() { ChatLinkEnvironment::current() = ChatLinkEnvironment::defaults(); }
    LinkRecorder(const LinkRecorder&) = delete;
    LinkRecorder& operator=(const LinkRecorder&) = delete;

    QStringList pushed;
    QStringList launched;
    bool browserTakes = true;
};

enum class ConnectOutcome { success, failed, cancelled };

// Scripts the in-place connection against the fake service: the initiate call answers (after
// `delay`), the consent window ends as `outcome` says and the page picker is skipped.
// Restores the real authenticator and picker when it goes.
class InPlaceConnectScript final {
public:
    InPlaceConnectScript(FakeService& fake, ConnectOutcome outcome,
                         std::chrono::milliseconds delay = std::chrono::milliseconds(0))
    {
        auto initiate =
            outcome == ConnectOutcome::failed
                ? FakeService::Reply::empty(500)
                : FakeService::Reply::json(nlohmann::ordered_json{
                      {"connectionToken", "tok-connection"}, {"redirectUrl", "/oauth/consent"}});
        initiate.delay = delay;
        fake.on("POST", QStringLiteral("/oauth/initiate-connection"), initiate);
        auto authenticator = std::make_unique<ScriptedWebAuthenticator>();
        if (outcome == ConnectOutcome::cancelled) {
            authenticator->failWith(WebAuthenticationError::Reason::cancelled);
        } else {
            // Echoes the state the consent address carried, as the service does.
            authenticator->answerWith(QUrlQuery(QStringLiteral("status=success")));
        }
        WebAuthenticator::setInstance(std::move(authenticator));
        setOAuthAssetPickerPresenter([](QObject*, QString) -> QCoro::Task<OAuthAssetPickerResult> {
            co_return OAuthAssetPickerResult{OAuthAssetPickerOutcome::skipped, 0, 0};
        });
    }
    ~InPlaceConnectScript()
    {
        WebAuthenticator::setInstance(nullptr);
        setOAuthAssetPickerPresenter({});
    }
    InPlaceConnectScript(const InPlaceConnectScript&) = delete;
    InPlaceConnectScript& operator=(const InPlaceConnectScript&) = delete;
};

} // namespace PrerequisiteTest
