#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "models/bound_artifact.h"
#include "models/interaction_preset.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/composer_capabilities.h"
#include "theme/app_fonts.h"
#include "utils/text_controller.h"
#include "widgets/artifact_card_stack.h"
#include "widgets/bound_artifacts_sheet.h"
#include "widgets/chat_preset_grid.h"
#include "widgets/chat_warning_banner.h"
#include "widgets/composer/composer.h"
#include "widgets/prompt_suggestions.h"
#include "widgets/suggestion_strip.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

const QString kComposerGalleryConversation = QStringLiteral("gallery");

std::shared_ptr<const ComposerCapabilities> composerGalleryBound(bool pending)
{
    return ComposerCapabilities::make(
        {.literalBinding =
             LiteralSendBinding{QStringLiteral("WhatsApp"), QStringLiteral("Dana Reyes")},
         .paPending = pending});
}

void bindDocuments(ArtifactPanelController& panel)
{
    const QList<std::pair<QString, QString>> docs{
        {"markdown", "Launch brief.md"}, {"csv", "Leads — May.csv"}, {"deck", "Q3 review.deck"},
        {"pdf", "Contract.pdf"},         {"image", "Hero.png"},      {"xlsx", "Budget.xlsx"}};
    int i = 0;
    for (const auto& [kind, name] : docs) {
        panel.bindToConversation(
            kComposerGalleryConversation,
            BoundArtifact({.artifactId = QString::number(++i),
                           .kind = kind,
                           .fileName = name,
                           .role = BoundArtifactRole::Referenced,
                           .downloadUrl = QStringLiteral("https://x.example/f")}));
    }
}

struct Page {
    std::unique_ptr<QWidget> root;
    QVBoxLayout* column = nullptr;
    std::vector<std::unique_ptr<TextController>> texts;

    Page(bool dark)
        : root(std::make_unique<Gallery::Backdrop>())
    {
        Gallery::applyLook(root.get(), dark, 1.0);
        column = new QVBoxLayout(root.get());
        column->setContentsMargins(32, 24, 32, 24);
        column->setSpacing(10);
    }

    void add(const QString& caption, QWidget* widget)
    {
        column->addWidget(Gallery::caption(caption));
        column->addWidget(widget);
        column->addSpacing(10);
    }

    Composer* composer(ComposerInputs in, const QString& text = {})
    {
        texts.push_back(std::make_unique<TextController>(text));
        in.textController = texts.back().get();
        in.defaultHint = QStringLiteral("What can I do for you today?");
        in.onSend = [](const QString&, const QList<Attachment>&) {};
        return new Composer(std::move(in));
    }
};

} // namespace

class TestComposerGallery final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    void looks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void desktopComposers_data() { looks_data(); }
    void desktopComposers()
    {
        QFETCH(bool, dark);
        ArtifactPanelController panel;
        bindDocuments(panel);
        Page page(dark);
        ComposerInputs in;
        in.showDisclaimer = true;
        in.conversationId = kComposerGalleryConversation;
        in.artifactPanel = &panel;
        in.onPickFromLibrary = [] {};
        page.add(QStringLiteral("Unbound, with six bound documents"), page.composer(in));
        in.conversationId.reset();
        in.capabilities = composerGalleryBound(false);
        in.mode = ComposerMode::you;
        page.add(QStringLiteral("You (bound to WhatsApp)"),
                 page.composer(in, QStringLiteral("Thanks Dana — Thursday works for us.")));
        in.capabilities = composerGalleryBound(true);
        in.mode = ComposerMode::youPlusAiRefine;
        page.add(QStringLiteral("You + AI, a draft pending above"), page.composer(in));
        in.mode = ComposerMode::aiRegen;
        in.aiStatus = AiStatusRowState::drafting;
        page.add(QStringLiteral("AI (drafting)"), page.composer(in));
        in.streaming = true;
        in.capabilities = nullptr;
        in.mode = ComposerMode::youPlusAiRefine;
        page.add(QStringLiteral("Streaming: Stop"), page.composer(in));
        page.column->addStretch(1);
        page.root->resize(1000, 1180);
        page.root->show();
        QCoreApplication::processEvents();
        const QString path = Gallery::save(
            page.root.get(), QStringLiteral("composer_desktop_") + Gallery::tag(dark, 1.0),
            page.root->size());
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void narrowComposers_data() { looks_data(); }
    void narrowComposers()
    {
        QFETCH(bool, dark);
        Page page(dark);
        ComposerInputs in;
        in.showDisclaimer = true;
        page.add(QStringLiteral("Home-style bar"), page.composer(in));
        in.capabilities = composerGalleryBound(false);
        in.mode = ComposerMode::you;
        in.toggleInsideCompactBar = true;
        page.add(QStringLiteral("Bound, toggle inside"), page.composer(in));
        in.mode = ComposerMode::aiRegen;
        in.aiStatus = AiStatusRowState::idle;
        page.add(QStringLiteral("AI: status row, toggle below"), page.composer(in));
        page.column->addStretch(1);
        page.root->resize(460, 760);
        page.root->show();
        QCoreApplication::processEvents();
        const QString path = Gallery::save(
            page.root.get(), QStringLiteral("composer_narrow_") + Gallery::tag(dark, 1.0),
            page.root->size());
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void suggestions_data() { looks_data(); }
    void suggestions()
    {
        QFETCH(bool, dark);
        ArtifactPanelController panel;
        Page page(dark);
        page.add(QStringLiteral("Warning banner"), new ChatWarningBanner(true));
        page.add(QStringLiteral("Prompt suggestions"),
                 new PromptSuggestions(InteractionPreset::quickPresets(), {}));
        page.add(QStringLiteral("Preset grid"),
                 new ChatPresetGrid(InteractionPreset::quickPresets(), {}));
        page.add(QStringLiteral("Suggestion strip with divider"),
                 new SuggestionStrip({{"Show me the numbers", "Show me the numbers"},
                                      {"Compare with last month", "Compare with last month"},
                                      {"Draft a follow-up post for LinkedIn", "x"},
                                      {"Who engaged most?", "y"}},
                                     {}, true));
        page.add(QStringLiteral("Artifact cards"),
                 new ArtifactCardStack(&panel,
                                       {BoundArtifact({.artifactId = QStringLiteral("1"),
                                                       .kind = QStringLiteral("csv"),
                                                       .fileName = QStringLiteral("Leads.csv")}),
                                        BoundArtifact({.artifactId = QStringLiteral("2"),
                                                       .kind = QStringLiteral("deck"),
                                                       .fileName = QStringLiteral("Q3 review")})}));
        bindDocuments(panel);
        page.add(QStringLiteral("Bound documents sheet"),
                 new BoundArtifactsSheet(&panel, kComposerGalleryConversation));
        page.column->addStretch(1);
        page.root->resize(720, 1300);
        page.root->show();
        QCoreApplication::processEvents();
        const QString path =
            Gallery::save(page.root.get(), QStringLiteral("suggestions_") + Gallery::tag(dark, 1.0),
                          page.root->size());
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

KELD_TEST(TestComposerGallery);
#include "tst_composer_gallery.moc"
