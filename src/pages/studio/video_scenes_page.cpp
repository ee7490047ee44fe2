#include "pages/studio/video_scenes_page.h"

#include "pages/studio/video_clip_edit_sheet.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/studio/video_scenes_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

VideoScenesPage::Leave& scenesLeave()
{
    static VideoScenesPage::Leave leave;
    return leave;
}

VideoScenesPage::EditClip& scenesEditClip()
{
    static VideoScenesPage::EditClip edit;
    return edit;
}

QString scenesClipName(const Json& clip, int position)
{
    if (const auto meta = clip.find("metadata"); meta != clip.end() && meta->is_object()) {
        if (const auto name = meta->find("name");
            name != meta->end() && name->is_string() && !name->get<std::string>().empty()) {
            return QString::fromStdString(name->get<std::string>());
        }
    }
    return QStringLiteral("Clip ") + QString::number(position + 1);
}

double scenesNumber(const Json& clip, const char* key, double fallback)
{
    const auto found = clip.find(key);
    return found != clip.end() && found->is_number() ? found->get<double>() : fallback;
}

// The build's thin bar: the fraction when known, a moving segment otherwise.
class ScenesProgressBar final : public QWidget {
public:
    explicit ScenesProgressBar(QWidget* parent)
        : QWidget(parent)
        , m_timer(new QTimer(this))
    {
        setFixedHeight(3);
        m_timer->setInterval(30);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_phase = std::fmod(m_phase + 0.02, 1.3);
            update();
        });
    }
    void setFraction(std::optional<double> fraction)
    {
        m_fraction = fraction;
        if (fraction) {
            m_timer->stop();
        } else if (!m_timer->isActive()) {
            m_timer->start();
        }
        update();
    }

protected:
    void hideEvent(QHideEvent*) override { m_timer->stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::subtleOverlay(this, 0.08));
        const QColor accent = AppTheme::tokens(this).accent;
        if (m_fraction) {
            p.fillRect(QRectF(0, 0, width() * std::clamp(*m_fraction, 0.0, 1.0), height()), accent);
        } else {
            const double x = (m_phase - 0.3) * width();
            p.fillRect(QRectF(x, 0, width() * 0.3, height()), accent);
        }
    }

private:
    QTimer* m_timer;
    std::optional<double> m_fraction;
    double m_phase = 0;
};

} // namespace

VideoScenesPage::VideoScenesPage(VideoComposePageArgs args, ArtifactPanelController* panel,
                                 std::unique_ptr<VideoComposeController> controller,
                                 QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_panel(panel)
    , m_controller(controller ? std::move(controller) : std::make_unique<VideoComposeController>())
    , m_documentId(m_args.documentId)
{
    setObjectName(QStringLiteral("VideoScenesPage"));
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    PageTopBar::Params bar;
    bar.title = m_args.title;
    bar.showBack = true;
    bar.onBack = [this] { AsyncErrors::detach(handleBackPress()); };
    bar.fallbackRoute = QStringLiteral("/dashboard");
    column->addWidget(new PageTopBar(bar, this));
    auto* leaver = new PageBackButton({}, QStringLiteral("/dashboard"), this);
    leaver->setObjectName(QStringLiteral("videoScenesLeaver"));
    leaver->hide();

    auto* scroll = new QScrollArea(this);
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(24, 20, 24, 20);
    auto* band = new QWidget(holder);
    m_band = band;
    band->setMaximumWidth(640);
    m_content = new QVBoxLayout(band);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(10);
    centred->addWidget(band, 1);
    scroll->setWidget(holder);
    m_dropMarker = new QWidget(band);
    m_dropMarker->setObjectName(QStringLiteral("videoSceneDropMarker"));
    m_dropMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropMarker->setAutoFillBackground(true);
    m_dropMarker->hide();
    column->addWidget(scroll, 1);

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("videoScenesBottom"));
    auto* bottomCentre = new QHBoxLayout(m_bottom);
    bottomCentre->setContentsMargins(24, 10, 24, 16);
    auto* bottomBand = new QWidget(m_bottom);
    bottomBand->setMaximumWidth(640);
    bottomCentre->addWidget(bottomBand, 1);
    auto* bottom = new QVBoxLayout(bottomBand);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(8);
    m_progress = new QWidget(bottomBand);
    auto* progressColumn = new QVBoxLayout(m_progress);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(6);
    progressColumn->addWidget(new ScenesProgressBar(m_progress));
    m_progressLabel = new StyledTextLabel(
        QStringLiteral("Building"), TextStyles::bodySmall,
        [](const QWidget* w) { return AppTheme::txtSecondary(w); }, m_progress);
    progressColumn->addWidget(m_progressLabel);
    bottom->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_save = new TextActionButton(
        QStringLiteral("Save"), TextStyles::labelLarge,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, {}, bottomBand);
    m_save->setObjectName(QStringLiteral("videoScenesSave"));
    m_save->setAccessibleName(QStringLiteral("Save"));
    m_build = new PrimaryButton(QStringLiteral("Build video"), {}, bottomBand);
    m_build->setObjectName(QStringLiteral("videoScenesBuild"));
    m_build->setAccessibleName(QStringLiteral("Build video"));
    // The build is the main action: wider than "Save".
    m_build->setWidth(PrimaryButton::kFill);
    buttons->addWidget(m_save, 1);
    buttons->addWidget(m_build, 2);
    bottom->addLayout(buttons);
    column->addWidget(m_bottom);
    rebuild();
    AsyncErrors::detach(load());
}

void VideoScenesPage::setLeaveForTesting(Leave leave)
{
    scenesLeave() = std::move(leave);
}

void VideoScenesPage::setEditClipForTesting(EditClip edit)
{
    scenesEditClip() = std::move(edit);
}

Json* VideoScenesPage::clipList()
{
    if (!m_editable || !m_composition) {
        return nullptr;
    }
    Json& tracks = (*m_composition)["tracks"];
    for (Json& track : tracks) {
        if (track.is_object() && track.value("kind", std::string()) == "video" &&
            track.contains("clips") && track["clips"].is_array()) {
            return &track["clips"];
        }
    }
    return nullptr;
}

Json VideoScenesPage::videoClips() const
{
    auto* self = const_cast<VideoScenesPage*>(this);
    const Json* clips = self->clipList();
    return clips ? *clips : Json::array();
}

QCoro::Task<void> VideoScenesPage::load()
{
    m_errorText.reset();
    QCoro::Task<RequestOutcome<VideoComposeController::Scenes>> loading =
        m_controller->loadScenes(m_documentId);
    rebuild();
    RequestOutcome<VideoComposeController::Scenes> outcome = co_await std::move(loading);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        m_errorText = m_controller->messageFor(outcome.error(), QStringLiteral("open this video"));
        rebuild();
        co_return;
    }
    VideoComposeController::Scenes& loaded = outcome.value();
    m_composition = std::move(loaded.composition);
    m_editable = loaded.editable;
    m_audioClips = std::move(loaded.audioClips);
    m_dirty = false;
    rebuild();
}

QWidget* VideoScenesPage::buildMessageCard(const QString& text, bool retry)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(12);
    column->addWidget(
        new LineIconView(
            AppIcons::video, 28, [](const QWidget* w) { return AppTheme::txtTertiary(w); }, inner),
        0, Qt::AlignHCenter);
    auto* label = new StyledTextLabel(
        text, TextStyles::bodyMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        inner);
    label->setObjectName(QStringLiteral("videoScenesMessage"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    if (retry) {
        auto* again = new PrimaryButton(
            QStringLiteral("Try again"), [this] { AsyncErrors::detach(load()); }, inner);
        again->setObjectName(QStringLiteral("videoScenesRetry"));
        again->setAccessibleName(QStringLiteral("Try again"));
        column->addWidget(again, 0, Qt::AlignHCenter);
    }
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("videoScenesCard"));
    return card;
}

QWidget* VideoScenesPage::buildSceneRow(int position, const Json& clip)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(12);
    auto* handle = new LineIconView(
        AppIcons::gripVertical, 18, [](const QWidget* w) { return AppTheme::txtTertiary(w); },
        inner);
    handle->setObjectName(QStringLiteral("videoSceneHandle"));
    handle->setCursor(Qt::OpenHandCursor);
    handle->setProperty("scenePosition", position);
    handle->installEventFilter(this);
    row->addWidget(handle);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = new StyledTextLabel(
        scenesClipName(clip, position), TextStyles::rowTitle,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, inner);
    text->addWidget(name);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(8);
    const qint64 source = std::max<qint64>(0, qint64(scenesNumber(clip, "sourceOut", 0)) -
                                                  qint64(scenesNumber(clip, "sourceIn", 0)));
    meta->addWidget(new StyledTextLabel(
        VideoScenesRules::secondsText(source) + QStringLiteral("s"), TextStyles::rowSubtitle,
        [](const QWidget* w) { return AppTheme::txtSecondary(w); }, inner));
    const double speed = scenesNumber(clip, "speed", 1);
    if (std::abs(speed - 1) > 0.001) {
        auto* chip = new ElegantToneChip(QString::number(speed, 'f', 2) + QStringLiteral("×"),
                                         ElegantTone::info, false, inner);
        chip->setObjectName(QStringLiteral("videoSceneSpeed"));
        meta->addWidget(chip);
    }
    meta->addStretch(1);
    text->addLayout(meta);
    row->addLayout(text, 1);
    row->addWidget(new LineIconView(
        AppIcons::chevronRight, 16, [](const QWidget* w) { return AppTheme::txtTertiary(w); },
        inner));
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("videoSceneRow"));
    card->setOnTap([this, position] { AsyncErrors::detach(editClip(position)); });
    card->setAccessibleName(scenesClipName(clip, position) + QStringLiteral(", ") +
                            VideoScenesRules::secondsText(source) + QStringLiteral(" seconds"));
    card->installEventFilter(this);
    card->setProperty("scenePosition", position);
    return card;
}

void VideoScenesPage::rebuild()
{
    while (QLayoutItem* item = m_content->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Rows already replaced answer no more events before they go.
            w->setProperty("stale", true);
            for (QWidget* child : w->findChildren<QWidget*>()) {
                child->setProperty("stale", true);
            }
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const bool loaded = !isLoading() && !m_errorText;
    if (loaded && m_composition && !m_audioClips.empty()) {
        auto* heading =
            new StyledTextLabel(QStringLiteral("Music"), TextStyles::sectionLabel,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        m_content->addWidget(heading);
        auto* note = new StyledTextLabel(
            QStringLiteral(
                "Reordering scenes doesn't move music start times. Adjust those on desktop."),
            TextStyles::bodySmall, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        note->setWordWrap(true);
        m_content->addWidget(note);
        for (const Json& clip : m_audioClips) {
            auto* inner = new QWidget;
            auto* row = new QHBoxLayout(inner);
            row->setContentsMargins(2, 0, 2, 0);
            row->addWidget(new LineIconView(
                AppIcons::playCircle, 18,
                [](const QWidget* w) { return AppTheme::txtSecondary(w); }, inner));
            QString name = QStringLiteral("Music track");
            if (const auto meta = clip.find("metadata"); meta != clip.end() && meta->is_object() &&
                                                         meta->contains("name") &&
                                                         meta->at("name").is_string()) {
                name = QString::fromStdString(meta->at("name").get<std::string>());
            }
            row->addWidget(new StyledTextLabel(
                               name, TextStyles::rowTitle,
                               [](const QWidget* w) { return AppTheme::txtPrimary(w); }, inner),
                           1);
            auto* volume = new StyledTextLabel(
                QString::number(std::lround(scenesNumber(clip, "gain", 1) * 100)) +
                    QStringLiteral("%"),
                TextStyles::rowSubtitle, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
                inner);
            volume->setObjectName(QStringLiteral("videoAudioVolume"));
            row->addWidget(volume);
            auto* card = new ElegantCard(inner);
            card->setObjectName(QStringLiteral("videoAudioRow"));
            m_content->addWidget(card);
        }
        m_content->addSpacing(8);
    }
    if (isLoading()) {
        auto* spinner = new IndeterminateSpinner(22, 2);
        spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
        m_content->addSpacing(40);
        m_content->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (m_errorText) {
        m_content->addWidget(buildMessageCard(*m_errorText, true));
    } else if (!m_composition) {
        m_content->addWidget(buildMessageCard(
            QStringLiteral(
                "This video hasn't been set up for scene editing yet. Edit it on desktop "
                "first, then come back here for quick changes."),
            false));
    } else if (!m_editable) {
        m_content->addWidget(buildMessageCard(
            QStringLiteral("I can't edit this here. It has more than one video track, transitions, "
                           "text, captions, or timing hand-arranged between clips. Edit the full "
                           "timeline on desktop; I can still build it as it stands."),
            false));
    } else {
        auto* heading =
            new StyledTextLabel(QStringLiteral("Scenes"), TextStyles::sectionLabel,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        m_content->addWidget(heading);
        const Json clips = videoClips();
        for (int i = 0; i < int(clips.size()); ++i) {
            m_content->addWidget(buildSceneRow(i, clips[size_t(i)]));
        }
    }
    m_content->addStretch(1);

    m_bottom->setVisible(loaded && m_composition);
    const bool building = m_controller->isBuilding();
    m_progress->setVisible(building);
    m_progressLabel->setText(m_buildLabel.value_or(QStringLiteral("Building")));
    if (auto* bar = m_progress->findChild<ScenesProgressBar*>()) {
        bar->setFraction(m_buildProgress);
    }
    m_save->setVisible(m_editable);
    const bool saving = m_saveRun.isSaving();
    m_save->setText(saving ? QStringLiteral("Saving…") : QStringLiteral("Save"));
    m_save->setOnPressed(m_dirty && !saving && !building
                             ? std::function<void()>([this] { AsyncErrors::detach(handleSave()); })
                             : std::function<void()>());
    m_build->setText(building ? QStringLiteral("Building…") : QStringLiteral("Build video"));
    m_build->setOnPressed(
        !saving && !building ? std::function<void()>([this] { AsyncErrors::detach(handleBuild()); })
                             : std::function<void()>());
}

void VideoScenesPage::onReorder(int from, int to)
{
    Json* clips = clipList();
    if (!clips) {
        return;
    }
    VideoScenesRules::reorder(*clips, from, to);
    m_dirty = true;
    rebuild();
}

QCoro::Task<void> VideoScenesPage::editClip(int position)
{
    QPointer self(this);
    Json* clips = clipList();
    if (!clips || position < 0 || position >= int(clips->size())) {
        co_return;
    }
    const Json clip = (*clips)[size_t(position)];
    const QString title = scenesClipName(clip, position);
    std::optional<Json> changed;
    if (const auto& edit = scenesEditClip()) {
        changed = co_await edit(title, clip);
    } else {
        changed = co_await VideoClipEditSheet::edit(this, title, clip);
    }
    if (!self || !changed) {
        co_return;
    }
    clips = clipList();
    if (!clips || position >= int(clips->size())) {
        co_return;
    }
    (*clips)[size_t(position)] = *changed;
    VideoScenesRules::recomputeStarts(*clips);
    m_dirty = true;
    rebuild();
}

QCoro::Task<void> VideoScenesPage::handleSave()
{
    if (m_saveRun.isSaving() || !m_dirty || !m_composition) {
        co_return;
    }
    const QString previousId = m_documentId;
    auto saving =
        m_saveRun.run([controller = m_controller.get(), previousId, composition = *m_composition,
                       conversationId = m_args.conversationId, title = m_args.title] {
            return controller->saveVersion(composition, conversationId, previousId,
                                           QStringLiteral("Scene edit"), title);
        });
    rebuild();
    RequestOutcome<ImageDerivedVersionResult> outcome = co_await std::move(saving);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        const BoundArtifact& saved = outcome.value().boundArtifact;
        m_documentId = saved.artifactId();
        if (m_panel) {
            m_panel->applyVideoDerivedVersion(saved, m_args.conversationId, previousId);
        }
        m_dirty = false;
        showSuccess(this, QStringLiteral("Saved"));
    } else {
        showError(this, QStringLiteral("Could not save"),
                  m_controller->messageFor(outcome.error()));
    }
    rebuild();
}

QCoro::Task<void> VideoScenesPage::handleBuild()
{
    if (m_controller->isBuilding() || !m_composition) {
        co_return;
    }
    QPointer self(this);
    m_buildLabel = QStringLiteral("Preparing");
    m_buildProgress.reset();
    const VideoComposeController::IsCancelled cancelled = [self] { return !self; };
    const VideoComposeController::Progress progress = [self](const QString& label,
                                                             std::optional<double> fraction) {
        if (self) {
            self->m_buildLabel = label;
            self->m_buildProgress = fraction;
            self->m_progressLabel->setText(label);
            if (auto* bar = self->m_progress->findChild<ScenesProgressBar*>()) {
                bar->setFraction(fraction);
            }
        }
    };
    auto building =
        m_controller->buildVideo(*m_composition, m_panel.data(), m_args.conversationId,
                                 m_documentId, cancelled, progress, m_args.title, std::nullopt);
    rebuild();
    const RequestOutcome<BoundArtifact> built = co_await std::move(building);
    if (built.dropped()) {
        co_return;
    }
    if (built.succeeded()) {
        m_documentId = built.value().artifactId();
        m_dirty = false;
        showSuccess(this, QStringLiteral("Video built"));
        leave();
        co_return;
    }
    showError(this, QStringLiteral("Could not build this video"),
              m_controller->messageFor(built.error()));
    m_buildLabel.reset();
    m_buildProgress.reset();
    rebuild();
}

QCoro::Task<void> VideoScenesPage::handleBackPress()
{
    if (!m_dirty) {
        leave();
        co_return;
    }
    QPointer self(this);
    const QString title = QStringLiteral("Discard your changes?");
    const QString confirm = QStringLiteral("Discard");
    ElegantConfirmOptions options;
    options.body = QStringLiteral("You'll lose the reordering and trims you made.");
    options.cancelLabel = QStringLiteral("Keep editing");
    options.destructive = true;
    const std::optional<bool> discard = co_await showElegantConfirm(this, title, confirm, options);
    if (self && discard == true) {
        leave();
    }
}

void VideoScenesPage::leave()
{
    if (const auto& override = scenesLeave()) {
        override(this);
        return;
    }
    if (auto* leaver = findChild<PageBackButton*>(QStringLiteral("videoScenesLeaver"))) {
        leaver->goBack();
    }
}

void VideoScenesPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

void VideoScenesPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Back) {
        AsyncErrors::detach(handleBackPress());
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

QList<QWidget*> scenesCards(const QWidget* band)
{
    QList<QWidget*> cards;
    for (QWidget* card : band->findChildren<QWidget*>(QStringLiteral("videoSceneRow"),
                                                      Qt::FindDirectChildrenOnly)) {
        if (!card->property("stale").toBool() && card->property("scenePosition").isValid()) {
            cards.push_back(card);
        }
    }
    std::sort(cards.begin(), cards.end(), [](const QWidget* a, const QWidget* b) {
        return a->property("scenePosition").toInt() < b->property("scenePosition").toInt();
    });
    return cards;
}

} // namespace

int VideoScenesPage::dropIndexAt(int globalY) const
{
    const QList<QWidget*> cards = scenesCards(m_band);
    int index = 0;
    for (const QWidget* card : cards) {
        const int middle = card->mapToGlobal(QPoint(0, card->height() / 2)).y();
        if (globalY > middle) {
            index = card->property("scenePosition").toInt() + 1;
        }
    }
    return index;
}

void VideoScenesPage::showDropMarker(int index)
{
    const QList<QWidget*> cards = scenesCards(m_band);
    if (index < 0 || cards.isEmpty()) {
        m_dropMarker->hide();
        return;
    }
    int y = 0;
    if (index < int(cards.size())) {
        y = cards[index]->geometry().top() - 5;
    } else {
        y = cards.last()->geometry().bottom() + 4;
    }
    QPalette palette = m_dropMarker->palette();
    palette.setColor(QPalette::Window, AppTheme::tokens(m_dropMarker).accent);
    m_dropMarker->setPalette(palette);
    m_dropMarker->setGeometry(0, std::max(0, y), m_band->width(), 2);
    m_dropMarker->raise();
    m_dropMarker->show();
}

void VideoScenesPage::focusRowLater(int position)
{
    QPointer self(this);
    QTimer::singleShot(0, this, [self, position] {
        if (!self) {
            return;
        }
        for (auto* row : self->m_band->findChildren<QWidget*>(QStringLiteral("videoSceneRow"))) {
            if (row->property("scenePosition").toInt() == position &&
                !row->property("stale").toBool()) {
                row->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

bool VideoScenesPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->property("scenePosition").isValid() ||
        widget->property("stale").toBool()) {
        return QWidget::eventFilter(watched, event);
    }
    const int position = widget->property("scenePosition").toInt();
    const bool isHandle = widget->objectName() == QLatin1String("videoSceneHandle");
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (isHandle && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_dragFrom = position;
            widget->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (isHandle && m_dragFrom >= 0) {
            const int y = int(static_cast<QMouseEvent*>(event)->globalPosition().y());
            const int index = dropIndexAt(y);
            showDropMarker(index == m_dragFrom || index == m_dragFrom + 1 ? -1 : index);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (isHandle && m_dragFrom >= 0) {
            const int from = m_dragFrom;
            m_dragFrom = -1;
            m_dropMarker->hide();
            widget->setCursor(Qt::OpenHandCursor);
            const int y = int(static_cast<QMouseEvent*>(event)->globalPosition().y());
            const int to = dropIndexAt(y);
            if (to != from && to != from + 1) {
                onReorder(from, to);
            }
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isHandle && key->modifiers() == Qt::AltModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const int count = int(videoClips().size());
            const bool up = key->key() == Qt::Key_Up;
            if ((up && position > 0) || (!up && position + 1 < count)) {
                onReorder(position, up ? position - 1 : position + 2);
                focusRowLater(up ? position - 1 : position + 1);
            }
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
