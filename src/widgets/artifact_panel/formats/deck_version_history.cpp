#include "widgets/artifact_panel/formats/deck_version_history.h"

#include "services/artifacts/artifact_io.h"
#include "services/artifacts/deck_magazine_io.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/relative_time.h"
#include "widgets/artifact_panel/panel_action_icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace deckversionhistory {

// A row action: secondary text, or the accent for "Revert to this"; without an action it is
// disabled in the tertiary colour.
TextActionButton* actionButton(const QString& label, std::function<void()> action, bool accent,
                               QWidget* parent)
{
    const bool enabled = static_cast<bool>(action);
    auto* button = new TextActionButton(
        label, TextStyles::labelSmallStrong,
        [accent, enabled](const QWidget* w) {
            if (!enabled) {
                return AppTheme::txtTertiary(w);
            }
            return accent ? AppTheme::tokens(w).accent : AppTheme::txtSecondary(w);
        },
        std::move(action), parent);
    button->setAccessibleName(label);
    button->setPadding(QMarginsF(10, 6, 10, 6));
    if (accent && enabled) {
        QColor tint = AppTheme::tokens(button).accent;
        tint.setAlphaF(0.16);
        button->setHoverColor(tint);
    }
    return button;
}

class VersionRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (m_hovered) {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(AppTheme::subtleOverlay(this, 0.05));
            p.drawRoundedRect(rect(), 8, 8);
        }
    }

private:
    bool m_hovered = false;
};

StyledTextLabel* secondaryText(const QString& text, const TextStyle& style, QWidget* parent)
{
    return new StyledTextLabel(
        text, style, [](const QWidget* w) { return AppTheme::txtSecondary(w); }, parent);
}

} // namespace deckversionhistory

DeckVersionHistoryBody::DeckVersionHistoryBody(ArtifactPanelController* controller,
                                               std::shared_ptr<DeckArtifact> artifact,
                                               QWidget* host, QString fallbackTitle,
                                               QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_artifact(std::move(artifact))
    , m_host(host)
    , m_fallbackTitle(std::move(fallbackTitle))
{
    setObjectName(QStringLiteral("DeckVersionHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(ElegantDialogSurface::makeTitle(QStringLiteral("Version history")), 1);
    auto* closeButton = new PanelIconButton(
        QStringLiteral("Close"), AppIcons::close, [this] { close(); }, std::nullopt, 18, this);
    closeButton->setAccessibleName(QStringLiteral("Close"));
    top->addWidget(closeButton);
    column->addLayout(top);
    auto* intro = deckversionhistory::secondaryText(
        QStringLiteral("Every version stays here \u2014 reverting never deletes history, it just "
                       "makes an older version the latest."),
        TextStyles::labelMedium, this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto* scroll = new QScrollArea(this);
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listHost = new QWidget(scroll);
    listHost->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QVBoxLayout(listHost);
    m_list->setContentsMargins(0, 4, 0, 0);
    m_list->setSpacing(2);
    scroll->setWidget(listHost);
    scroll->setMinimumHeight(220);
    scroll->setMaximumHeight(420);
    column->addWidget(scroll, 1);
    fetch();
}

void DeckVersionHistoryBody::close()
{
    ElegantDialogSurface::popWith(this);
}

void DeckVersionHistoryBody::fetch()
{
    AsyncErrors::detach(runFetch());
}

QCoro::Task<void> DeckVersionHistoryBody::runFetch()
{
    QPointer self(this);
    const int generation = ++m_fetchGeneration;
    m_state = LoadState::loading;
    rebuild();
    try {
        QList<DeckVersion> rows =
            co_await DeckMagazineIO::listDeckVersions(m_artifact->backendArtifactId());
        if (!self || generation != m_fetchGeneration) {
            co_return;
        }
        std::reverse(rows.begin(), rows.end());
        m_versions = rows;
        m_state = rows.isEmpty() ? LoadState::empty : LoadState::loaded;
    } catch (const std::exception& error) {
        if (!self || generation != m_fetchGeneration) {
            co_return;
        }
        m_error = friendlyErrorMessage(error);
        m_state = LoadState::error;
    }
    rebuild();
}

void DeckVersionHistoryBody::rebuild()
{
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* host = m_list->parentWidget();
    switch (m_state) {
    case LoadState::loading:
        for (int i = 0; i < 3; ++i) {
            auto* placeholder = new QWidget(host);
            placeholder->setFixedHeight(48);
            auto* bars = new QVBoxLayout(placeholder);
            bars->setContentsMargins(12, 8, 12, 8);
            for (int width : {80, 200}) {
                auto* bar = new QWidget(placeholder);
                bar->setFixedSize(width, 10);
                bar->setAutoFillBackground(true);
                QPalette palette = bar->palette();
                palette.setColor(QPalette::Window, AppTheme::shimmerBg(this));
                bar->setPalette(palette);
                bars->addWidget(bar);
            }
            m_list->addWidget(placeholder);
        }
        break;
    case LoadState::empty:
        m_list->addWidget(deckversionhistory::secondaryText(
            QStringLiteral("No earlier versions yet."), TextStyles::labelMedium, host));
        break;
    case LoadState::error: {
        auto* text = deckversionhistory::secondaryText(
            m_error.value_or(QStringLiteral("Couldn't load version history.")),
            TextStyles::labelMedium, host);
        text->setWordWrap(true);
        m_list->addWidget(text);
        m_list->addWidget(deckversionhistory::actionButton(
                              QStringLiteral("Try again"), [this] { fetch(); }, true, host),
                          0, Qt::AlignLeft);
        break;
    }
    case LoadState::loaded:
        for (int i = 0; i < m_versions.size(); ++i) {
            const DeckVersion version = m_versions.at(i);
            const bool current = i == 0;
            const bool busy = m_reverting.has_value();
            auto* row = new deckversionhistory::VersionRow(host);
            row->setObjectName(QStringLiteral("DeckVersionRow"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(12, 8, 8, 8);
            line->setSpacing(10);
            line->addWidget(new LineIconView(
                                PanelActionIcons::presentation, 18,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); }, row),
                            0, Qt::AlignTop);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto* ageLine = new QHBoxLayout;
            ageLine->setSpacing(8);
            auto* age = new StyledTextLabel(
                formatRelativeTime(version.boundAt), TextStyles::labelEmphasis,
                [](const QWidget* w) { return AppTheme::txtPrimary(w); }, row);
            age->setWordWrap(false);
            age->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
            ageLine->addWidget(age, 0, Qt::AlignVCenter);
            if (current) {
                ageLine->addWidget(
                    new ElegantToneChip(QStringLiteral("CURRENT"), ElegantTone::success, row));
            }
            ageLine->addStretch(1);
            // The actions sit on the first line, so that the file name below has the whole
            // width of the row.
            if (m_reverting == version.artifactId) {
                ageLine->addWidget(new IndeterminateSpinner(16, 1.5, row));
            } else {
                ageLine->addWidget(deckversionhistory::actionButton(
                    QStringLiteral("Open"),
                    busy ? std::function<void()>()
                         : std::function<void()>([this, version] { openVersion(version); }),
                    false, row));
                if (!current) {
                    ageLine->addWidget(deckversionhistory::actionButton(
                        QStringLiteral("Revert to this"),
                        busy ? std::function<void()>()
                             : std::function<void()>([this, version] { revertToVersion(version); }),
                        true, row));
                }
            }
            texts->addLayout(ageLine);
            if (version.fileName && !version.fileName->isEmpty()) {
                auto* name =
                    deckversionhistory::secondaryText(*version.fileName, TextStyles::caption, row);
                name->setWordWrap(false);
                texts->addWidget(name);
            }
            line->addLayout(texts, 1);
            m_list->addWidget(row);
        }
        break;
    }
    m_list->addStretch(1);
}

void DeckVersionHistoryBody::openVersion(const DeckVersion& version)
{
    if (!version.downloadUrl || version.downloadUrl->isEmpty()) {
        if (m_host) {
            showError(m_host, QStringLiteral("Couldn't open this version"),
                      QStringLiteral("No link is available for it right now."));
        }
        return;
    }
    QPointer<ArtifactPanelController> controller = m_controller;
    const QString url = *version.downloadUrl;
    const QString title = m_fallbackTitle;
    const QString id = version.artifactId;
    close();
    if (!controller) {
        return;
    }
    controller->beginLoading(title);
    AsyncErrors::detach([](QPointer<ArtifactPanelController> panel, QString url, QString title,
                           QString id) -> QCoro::Task<void> {
        ArtifactOpenOptions options;
        options.backendArtifactId = id;
        try {
            co_await panel->openFromUrl(url, title, DocumentFormat::deck, options);
        } catch (const std::exception& error) {
            if (panel) {
                panel->cancelLoading(friendlyErrorMessage(error));
            }
        }
    }(controller, url, title, id));
}

void DeckVersionHistoryBody::revertToVersion(const DeckVersion& version)
{
    if (m_reverting) {
        return;
    }
    AsyncErrors::detach(runRevert(version));
}

QCoro::Task<void> DeckVersionHistoryBody::runRevert(DeckVersion version)
{
    QPointer self(this);
    m_reverting = version.artifactId;
    rebuild();
    DeckSaveResult result;
    try {
        result =
            co_await ArtifactIO::revertDeck(m_artifact->backendArtifactId(), version.artifactId);
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        if (m_host) {
            showError(m_host, QStringLiteral("Could not revert"), friendlyErrorMessage(error));
        }
        m_reverting.reset();
        rebuild();
        co_return;
    }
    if (!self) {
        co_return;
    }
    QPointer<QWidget> host = m_host;
    QPointer<ArtifactPanelController> controller = m_controller;
    const QString title = result.fileName.isEmpty() ? m_fallbackTitle : result.fileName;
    close();
    if (!host || !controller) {
        co_return;
    }
    controller->beginLoading(title);
    ArtifactOpenOptions options;
    options.backendArtifactId = result.fileId;
    options.contentHash = result.fingerprint;
    try {
        co_await controller->openFromUrl(result.downloadUrl, title, DocumentFormat::deck, options);
    } catch (const std::exception& error) {
        if (controller) {
            controller->cancelLoading(friendlyErrorMessage(error));
        }
        co_return;
    }
    if (host) {
        showSuccess(host, QStringLiteral("Reverted"),
                    QStringLiteral("This is now the latest version."));
    }
}

QCoro::Task<void> DeckVersionHistorySheet::show(QPointer<ArtifactPanelController> controller,
                                                std::shared_ptr<DeckArtifact> artifact,
                                                QWidget* host, QString fallbackTitle)
{
    auto* body =
        new DeckVersionHistoryBody(controller, std::move(artifact), host, std::move(fallbackTitle));
    auto* surface = new ElegantDialogSurface(body, 480);
    surface->setObjectName(QStringLiteral("DeckVersionHistorySheet"));
    surface->setMaximumHeight(560 + 40);
    (void)co_await ElegantDialogSurface::run(host, surface, {});
}

PreviousVersionsButton::PreviousVersionsButton(ArtifactPanelController* controller,
                                               std::optional<QString> documentId,
                                               std::optional<QString> conversationId,
                                               double iconSize, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_documentId(std::move(documentId))
    , m_conversationId(std::move(conversationId))
    , m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("PreviousVersionsButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    rebuild();
    load();
}

PreviousVersionsButton::~PreviousVersionsButton()
{
    m_menu.dismiss();
}

void PreviousVersionsButton::setDocumentId(const std::optional<QString>& documentId)
{
    if (documentId == m_documentId) {
        return;
    }
    m_documentId = documentId;
    m_versions.clear();
    rebuild();
    load();
}

void PreviousVersionsButton::load()
{
    if (!m_documentId) {
        return;
    }
    const int generation = ++m_loadGeneration;
    QPointer self(this);
    AsyncErrors::detach([](QPointer<PreviousVersionsButton> button, QString id,
                           int generation) -> QCoro::Task<void> {
        QList<BoundArtifact> rows = co_await ArtifactIO::fetchVersions(id);
        // The reply of the latest load wins.
        if (!button || generation != button->m_loadGeneration) {
            co_return;
        }
        button->m_versions = rows;
        button->rebuild();
    }(self, *m_documentId, generation));
}

void PreviousVersionsButton::rebuild()
{
    if (m_button) {
        m_button->hide();
        m_button->deleteLater();
        m_button = nullptr;
    }
    if (m_versions.size() < 2) {
        setVisible(false);
        return;
    }
    m_button = new PanelIconButton(
        QStringLiteral("Previous versions"), PanelActionIcons::history, [this] { toggleMenu(); },
        std::nullopt, m_iconSize, this);
    m_button->setAccessibleName(QStringLiteral("Previous versions"));
    layout()->addWidget(m_button);
    setVisible(true);
}

QStringList PreviousVersionsButton::menuLabels() const
{
    QStringList labels;
    const qsizetype n = m_versions.size();
    for (qsizetype i = n - 1; i >= 0; --i) {
        QString label = QStringLiteral("Version ") + QString::number(i + 1);
        if (m_documentId && m_versions.at(i).artifactId() == *m_documentId) {
            label += QStringLiteral(" (current)");
        }
        labels << label;
    }
    return labels;
}

void PreviousVersionsButton::toggleMenu()
{
    if (!m_menu.isDismissed()) {
        m_menu.dismiss();
        m_menu = ElegantPopupHandle();
        return;
    }
    if (!m_button) {
        return;
    }
    const QStringList labels = menuLabels();
    QList<ElegantPopupItem> items;
    const qsizetype n = m_versions.size();
    for (int k = 0; k < labels.size(); ++k) {
        const BoundArtifact& row = m_versions.at(n - 1 - k);
        items.append({.value = k,
                      .label = labels.at(k),
                      .icon = PanelActionIcons::history,
                      .selected = m_documentId && row.artifactId() == *m_documentId});
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    m_menu = showElegantPopup(
        m_button, items, this, [this](const QVariant& value) { chooseMenuEntry(value.toInt()); },
        options);
}

void PreviousVersionsButton::chooseMenuEntry(int index)
{
    m_menu = ElegantPopupHandle();
    const qsizetype n = m_versions.size();
    if (index < 0 || index >= n || !m_controller) {
        return;
    }
    m_controller->openFromBoundArtifact(m_versions.at(n - 1 - index), m_conversationId);
}
