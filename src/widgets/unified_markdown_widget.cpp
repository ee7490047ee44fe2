#include "widgets/unified_markdown_widget.h"

#include "services/artifacts/document_format_detector.h"
#include "services/net/translate_error.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "theme/app_theme.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/chat/link_cards/link_card_actions.h"
#include "widgets/chat/link_cards/link_card_router.h"
#include "widgets/markdown/markdown_callout_box.h"
#include "widgets/markdown/markdown_style.h"
#include "widgets/markdown/markdown_text_view.h"
#include "widgets/markdown/markdown_url_box.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace {

// The selection tint laid over a link card; takes no input.
class SelectionTint final : public QWidget {
public:
    explicit SelectionTint(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("markdownSelectionTint"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.22));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 4, 0, -4), 6, 6);
    }
};

bool sameBlock(const MarkdownBlock& a, const MarkdownBlock& b)
{
    return a.kind == b.kind && a.url == b.url && a.label == b.label &&
           (a.kind == MarkdownBlock::Kind::markdown || a.text == b.text);
}

} // namespace

UnifiedMarkdownWidget::UnifiedMarkdownWidget(const QString& markdown, const QMarginsF& padding,
                                             MarkdownWidgetVariant variant, QWidget* parent)
    : UnifiedMarkdownWidget(markdown, Options{variant, false, std::nullopt, {}}, parent)
{
    m_padding = padding;
    const auto px = [this](double v) { return v > 0 ? ZoomScope::pxi(this, v) : 0; };
    m_layout->setContentsMargins(px(padding.left()), px(padding.top()), px(padding.right()),
                                 px(padding.bottom()));
}

UnifiedMarkdownWidget::UnifiedMarkdownWidget(const QString& markdown, Options options,
                                             QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("UnifiedMarkdownWidget"));
    setFocusPolicy(Qt::ClickFocus);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    connect(&ZoomScope::notifier(), &ZoomScope::factorChanged, this,
            [this](QWidget*) { restyleIfNeeded(); });
    m_sections = MarkdownSectionsStream(m_options.suppressedCardUrls);
    setData(markdown);
}

UnifiedMarkdownWidget::~UnifiedMarkdownWidget() = default;

void UnifiedMarkdownWidget::setData(const QString& markdown)
{
    m_markdown = markdown;
    // A streamed reply works out the sections of its new lines only.
    m_processed = m_sections.process(markdown);
    rebuild();
}

QWidget* UnifiedMarkdownWidget::makeBlock(const MarkdownBlock& block, Block& entry)
{
    entry.source = block;
    switch (block.kind) {
    case MarkdownBlock::Kind::markdown: {
        auto* view = new MarkdownTextView;
        entry.view = view;
        if (!m_processed.hasSpecialSections) {
            return view;
        }
        auto* spaced = new QWidget;
        auto* layout = new QVBoxLayout(spaced);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->addWidget(view);
        return spaced;
    }
    case MarkdownBlock::Kind::relevanceBox:
    case MarkdownBlock::Kind::whyThisMattersBox: {
        auto* box = new MarkdownCalloutBox(block.kind == MarkdownBlock::Kind::relevanceBox
                                               ? MarkdownCalloutBox::Role::relevance
                                               : MarkdownCalloutBox::Role::whyThisMatters);
        entry.view = box->view();
        return box;
    }
    case MarkdownBlock::Kind::linkCard:
        return LinkCardRouter::buildLinkCard(block.url, block.label);
    case MarkdownBlock::Kind::urlBox: {
        auto* box = new MarkdownUrlBox(block.url);
        connect(box, &MarkdownUrlBox::activated, this,
                [this](const QString& url) { handleLinkTap(this, url); });
        return box;
    }
    }
    return new QWidget;
}

void UnifiedMarkdownWidget::rebuild()
{
    const MarkdownStyle style =
        MarkdownStyle::build(this, m_options.variant, m_options.paperStyle, m_options.textColor);
    MarkdownStyle boxStyle =
        MarkdownStyle::build(this, m_options.variant, m_options.paperStyle, std::nullopt);
    m_lookDark = style.dark;
    m_lookZoom = style.zoom;

    const QList<MarkdownBlock>& wanted = m_processed.blocks;
    // A markdown block stays in its wrapper only while the wrapping (special or not) holds.
    const bool wrapped = m_processed.hasSpecialSections;
    QList<Block> kept;
    for (int i = 0; i < wanted.size(); ++i) {
        Block entry;
        if (i < m_blocks.size() && m_blocks.at(i).widget &&
            sameBlock(m_blocks.at(i).source, wanted.at(i)) &&
            (wanted.at(i).kind != MarkdownBlock::Kind::markdown ||
             (m_blocks.at(i).widget != m_blocks.at(i).view) == wrapped)) {
            entry = m_blocks.at(i);
            entry.source = wanted.at(i);
        } else {
            QWidget* widget = makeBlock(wanted.at(i), entry);
            entry.widget = widget;
            if (i < m_blocks.size() && m_blocks.at(i).widget) {
                m_layout->replaceWidget(m_blocks.at(i).widget, widget);
                m_blocks.at(i).widget->deleteLater();
                m_blocks[i].widget->hide();
            } else {
                m_layout->addWidget(widget);
            }
        }
        if (entry.view) {
            const bool box = wanted.at(i).kind != MarkdownBlock::Kind::markdown;
            if (entry.view->markdown() != wanted.at(i).text || entry.view->segments().isEmpty()) {
                entry.view->setContent(wanted.at(i).text, box ? boxStyle : style);
            }
            entry.view->removeEventFilter(this);
            entry.view->installEventFilter(this);
        }
        kept.append(entry);
    }
    for (int i = int(wanted.size()); i < m_blocks.size(); ++i) {
        if (m_blocks.at(i).widget) {
            m_layout->removeWidget(m_blocks.at(i).widget);
            m_blocks.at(i).widget->hide();
            m_blocks.at(i).widget->deleteLater();
        }
    }
    m_blocks = kept;
    collectUnits();
    m_selection.reset();
    setAccessibleName(m_markdown.left(200).simplified());
    updateGeometry();
}

void UnifiedMarkdownWidget::restyleIfNeeded()
{
    if (AppTheme::isDark(this) == m_lookDark && ZoomScope::of(this) == m_lookZoom) {
        return;
    }
    const MarkdownStyle style =
        MarkdownStyle::build(this, m_options.variant, m_options.paperStyle, m_options.textColor);
    const MarkdownStyle boxStyle =
        MarkdownStyle::build(this, m_options.variant, m_options.paperStyle, std::nullopt);
    m_lookDark = style.dark;
    m_lookZoom = style.zoom;
    for (const Block& block : std::as_const(m_blocks)) {
        if (auto* box = qobject_cast<MarkdownCalloutBox*>(block.widget.data())) {
            box->updateMetrics();
        }
        if (block.view) {
            block.view->setContent(block.source.text,
                                   block.source.kind == MarkdownBlock::Kind::markdown ? style
                                                                                      : boxStyle);
        }
    }
}

bool UnifiedMarkdownWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ParentChange:
        restyleIfNeeded();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void UnifiedMarkdownWidget::collectUnits()
{
    m_units.clear();
    for (const auto& tint : std::as_const(m_tints)) {
        delete tint.data();
    }
    m_tints.clear();
    for (const Block& block : std::as_const(m_blocks)) {
        Unit unit;
        unit.widget = block.widget;
        unit.view = block.view;
        if (!block.view) {
            unit.text = block.source.kind == MarkdownBlock::Kind::urlBox
                            ? block.source.url
                            : block.source.label + QStringLiteral(" (") + block.source.url +
                                  QLatin1Char(')');
        }
        m_units.append(unit);
    }
}

QList<QWidget*> UnifiedMarkdownWidget::blockWidgets() const
{
    QList<QWidget*> widgets;
    for (const Block& block : m_blocks) {
        widgets.append(block.widget.data());
    }
    return widgets;
}

QString UnifiedMarkdownWidget::plainText() const
{
    QStringList parts;
    for (const Unit& unit : m_units) {
        parts.append(unit.view ? unit.view->plainText() : unit.text);
    }
    return parts.join(QStringLiteral("\n\n"));
}

QSize UnifiedMarkdownWidget::sizeHint() const
{
    if (isBlank()) {
        return {0, 0};
    }
    return QWidget::sizeHint();
}

int UnifiedMarkdownWidget::heightForWidth(int width) const
{
    if (isBlank() || m_blocks.isEmpty()) {
        return 0;
    }
    return m_layout->totalHeightForWidth(width);
}

QSize UnifiedMarkdownWidget::minimumSizeHint() const
{
    if (isBlank()) {
        return {0, 0};
    }
    return QWidget::minimumSizeHint();
}

UnifiedMarkdownWidget::GlobalPosition UnifiedMarkdownWidget::positionAt(const QPoint& point) const
{
    if (m_units.isEmpty()) {
        return {};
    }
    for (int i = 0; i < m_units.size(); ++i) {
        const Unit& unit = m_units.at(i);
        if (!unit.widget) {
            continue;
        }
        const QRect area(unit.widget->mapTo(this, QPoint(0, 0)), unit.widget->size());
        if (point.y() < area.top()) {
            if (unit.view) {
                return {i, 0, 0};
            }
            return {i, 0, 0};
        }
        if (point.y() <= area.bottom()) {
            if (unit.view) {
                const auto at = unit.view->hitTest(unit.view->mapFrom(this, point));
                return {i, at.segment, at.offset};
            }
            return {i, 0, point.y() < area.center().y() ? 0 : 1};
        }
    }
    const int last = int(m_units.size() - 1);
    if (m_units.at(last).view) {
        const auto end = m_units.at(last).view->endPosition();
        return {last, end.segment, end.offset};
    }
    return {last, 0, 1};
}

void UnifiedMarkdownWidget::applySelection(GlobalPosition from, GlobalPosition to)
{
    if (to < from) {
        std::swap(from, to);
    }
    m_selection = std::make_pair(from, to);
    for (const auto& tint : std::as_const(m_tints)) {
        delete tint.data();
    }
    m_tints.clear();
    for (int i = 0; i < m_units.size(); ++i) {
        const Unit& unit = m_units.at(i);
        if (unit.view) {
            if (i < from.unit || i > to.unit) {
                unit.view->clearSelection();
                continue;
            }
            const MarkdownTextView::Position start =
                i == from.unit ? MarkdownTextView::Position{from.segment, from.offset}
                               : MarkdownTextView::Position{};
            const MarkdownTextView::Position end =
                i == to.unit ? MarkdownTextView::Position{to.segment, to.offset}
                             : unit.view->endPosition();
            unit.view->setSelection(start, end);
            continue;
        }
        const bool covered = from <= GlobalPosition{i, 0, 0} && GlobalPosition{i, 0, 1} <= to;
        if (auto* box = qobject_cast<MarkdownUrlBox*>(unit.widget.data())) {
            box->setSelected(covered);
        } else if (covered && unit.widget) {
            auto* tint = new SelectionTint(unit.widget);
            tint->setGeometry(unit.widget->rect());
            tint->show();
            tint->raise();
            m_tints.append(tint);
        }
    }
}

QString UnifiedMarkdownWidget::selectedText() const
{
    if (!m_selection) {
        return {};
    }
    const auto [from, to] = *m_selection;
    QStringList parts;
    for (int i = from.unit; i <= to.unit && i < m_units.size(); ++i) {
        const Unit& unit = m_units.at(i);
        if (unit.view) {
            const QString text = unit.view->selectedText();
            if (!text.isEmpty()) {
                parts.append(text);
            }
        } else if (from <= GlobalPosition{i, 0, 0} && GlobalPosition{i, 0, 1} <= to) {
            parts.append(unit.text);
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}

void UnifiedMarkdownWidget::selectAll()
{
    if (m_units.isEmpty()) {
        return;
    }
    const int last = int(m_units.size() - 1);
    GlobalPosition end{last, 0, 1};
    if (m_units.at(last).view) {
        const auto e = m_units.at(last).view->endPosition();
        end = {last, e.segment, e.offset};
    }
    applySelection({0, 0, 0}, end);
}

void UnifiedMarkdownWidget::clearSelection()
{
    applySelection({}, {});
    m_selection.reset();
}

void UnifiedMarkdownWidget::copySelection()
{
    const QString text = selectedText();
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

bool UnifiedMarkdownWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* view = qobject_cast<MarkdownTextView*>(watched);
    if (!view) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            break;
        }
        setFocus(Qt::MouseFocusReason);
        m_pressed = true;
        m_dragging = false;
        m_pressPoint = view->mapTo(this, mouse->position().toPoint());
        m_pressHref = view->anchorAt(mouse->position().toPoint());
        m_anchor = positionAt(m_pressPoint);
        if (mouse->modifiers() & Qt::ShiftModifier && m_selection) {
            m_anchor = m_selection->first;
            applySelection(m_anchor, positionAt(m_pressPoint));
            m_dragging = true;
        } else {
            clearSelection();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint local = mouse->position().toPoint();
        if (!m_pressed) {
            view->setCursor(view->anchorAt(local).isEmpty() ? Qt::IBeamCursor
                                                            : Qt::PointingHandCursor);
            break;
        }
        const QPoint point = view->mapTo(this, local);
        if (!m_dragging &&
            (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) {
            return true;
        }
        m_dragging = true;
        applySelection(m_anchor, positionAt(point));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed) {
            break;
        }
        m_pressed = false;
        if (!m_dragging && !m_pressHref.isEmpty() &&
            view->anchorAt(mouse->position().toPoint()) == m_pressHref) {
            const QString href = m_pressHref;
            handleLinkTap(this, href);
        }
        if (m_selection && m_selection->first == m_selection->second) {
            m_selection.reset();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void UnifiedMarkdownWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->key() == Qt::Key_Escape && m_selection) {
        clearSelection();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::optional<QString> UnifiedMarkdownWidget::filenameFromUri(const QString& url)
{
    const QString segment = LinkCardActions::lastPathSegment(url);
    if (segment.isEmpty()) {
        return std::nullopt;
    }
    if (segment.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("PDF document");
    }
    return segment;
}

bool UnifiedMarkdownWidget::tryOpenInArtifactPanel(QWidget* context, const QString& url)
{
    const auto& environment = ChatLinkEnvironment::current();
    if (!environment.isExpanded || !environment.isExpanded(context)) {
        return false;
    }
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    // Only web addresses are offered to the panel, which fetches what it is given.
    if (!ChatLinkEnvironment::isPanelUrl(parsed)) {
        return false;
    }
    const std::optional<DocumentFormat> format = DocumentFormatDetector::fromUrl(url);
    ArtifactPanelController* panel = environment.panel ? environment.panel() : nullptr;
    if (!format || !panel) {
        return false;
    }
    const quint64 generation = panel->loadGeneration();
    AsyncErrors::detach([](QPointer<QWidget> context, QPointer<ArtifactPanelController> panel,
                           quint64 generation, QString url, std::optional<QString> title,
                           DocumentFormat format) -> QCoro::Task<void> {
        auto opening = settle([&] { return panel->openFromUrl(url, title, format); });
        const std::exception_ptr failure = (co_await std::move(opening)).failure;
        if (!failure) {
            co_return;
        }
        qCWarning(lcUi).noquote() << QStringLiteral("[DocPanel] openFromUrl failed for ") + url +
                                         QStringLiteral(": ") +
                                         AsyncErrors::describeWithType(failure) +
                                         QStringLiteral("\n(no stack trace)");
        if (panel) {
            panel->closeIfStillOnGeneration(generation);
        }
        if (context && context->isVisible()) {
            showError(context, QStringLiteral("Could not open document"),
                      friendlyErrorMessage(failure));
        }
    }(QPointer<QWidget>(context), QPointer<ArtifactPanelController>(panel), generation, url,
                                                  filenameFromUri(url), *format));
    return true;
}

void UnifiedMarkdownWidget::handleLinkTap(QWidget* context, const QString& url)
{
    if (url.startsWith(QLatin1Char('/'))) {
        LinkCardActions::push(url, QStringLiteral("[MarkdownLink] in-app push failed for ") + url +
                                       QStringLiteral(": "));
        return;
    }
    if (tryOpenInArtifactPanel(context, url)) {
        return;
    }
    LinkCardActions::guarded(
        QStringLiteral("Error launching URL: ") + url + QStringLiteral(" - "), [&] {
            if (ChatLinkEnvironment::launchExternal(url) ==
                ChatLinkEnvironment::LaunchResult::cannotLaunch) {
                qCWarning(lcUi).noquote() << QStringLiteral("Could not launch URL: ") + url;
            }
        });
}
