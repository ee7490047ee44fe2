#include "pages/mentions/mentions_pages.h"

#include "models/screen_snapshot.h"
#include "models/screen_snapshot_module.h"
#include "services/net/translate_error.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "state/active_screen_context.h"
#include "state/mentions_report_builders.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/timestamp.h"
#include "widgets/mentions/mentions_report_body.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>

#include <stdexcept>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace MentionsPagesParts {

QColor primary(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QColor errorRed(const QWidget* w)
{
    return AppTheme::tokens(w).statusDanger;
}

void clear(QVBoxLayout* column)
{
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
}

QScrollArea* scroller(QWidget* content)
{
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

StyledTextLabel* centred(const QString& text, const TextStyle& style,
                         StyledTextLabel::ColorSource color)
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// A centred column of `parts` in the middle of the page.
QWidget* centredColumn(const QList<QWidget*>& parts)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 48, 24, 48);
    column->setSpacing(12);
    column->addStretch(1);
    for (QWidget* part : parts) {
        column->addWidget(part, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return box;
}

MentionsReportBody::Environment bodyEnvironment(std::function<bool(const QUrl&)> openExternal,
                                                std::function<void(const QString&)> push,
                                                std::function<QWidget*()> emptyState)
{
    MentionsReportBody::Environment env;
    env.openExternal = std::move(openExternal);
    env.push = std::move(push);
    env.emptyState = std::move(emptyState);
    return env;
}

// A dossier that could not be shown: the mark, "Could not load dossier" and `text`.
QWidget* errorState(const QString& text)
{
    auto* card = new StateCard({.icon = AppIcons::circleExclamationPoint,
                                .title = u"Could not load dossier"_s,
                                .message = text},
                               StateCardStyles::reportLoadError);
    card->setObjectName(u"dossierError"_s);
    return card;
}

QString textOf(const JsonObject& data, const char* key)
{
    const nlohmann::ordered_json* value = data.find(key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                       : QString();
}

} // namespace MentionsPagesParts

// ---------------------------------------------------------------------------------------------

MentionsCurrentPage::MentionsCurrentPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(std::move(m_env.controller))
{
    setObjectName(u"mentions-current-page"_s);
    if (!m_controller) {
        m_controller = std::make_unique<MentionsCurrentController>(nullptr);
    }
    // A failure shows the fixed words, never the failure's own text.
    auto errorCard =
        retryStateCard({.actionLabel = u"Try again"_s, .actionName = u"mentionsRetry"_s},
                       StateCardStyles::feedPanelError,
                       [](const QString&) { return u"I couldn't load your mentions."_s; });
    m_frame = ScreenFrame::install(
        this, {.title = u"Mentions of you"_s,
               .showBack = true,
               .maxContentWidth = 820,
               .states = {.loading =
                              [] {
                                  auto* list = new QWidget;
                                  list->setObjectName(u"mentionsLoading"_s);
                                  auto* rows = new QVBoxLayout(list);
                                  rows->setContentsMargins(0, 0, 0, 0);
                                  for (int i = 0; i < 5; ++i) {
                                      rows->addWidget(
                                          new ShimmerListItem(88, QMarginsF(0, 6, 0, 6), false, 3));
                                  }
                                  return list;
                              },
                          .error =
                              [errorCard](const QString& message, std::function<void()> retry) {
                                  QWidget* card = errorCard(message, std::move(retry));
                                  card->setObjectName(u"mentionsError"_s);
                                  return card;
                              },
                          .content = [this] { return buildContent(); }},
               .scrolledStates = ScreenFrame::Params::ScrolledStates{{16, 12, 16, 24}}});
    PhaseSource phases;
    phases.phase = [this] { return pagePhaseOf(m_controller->phase()); };
    phases.errorText = [this] { return m_controller->error().value_or(QString()); };
    // Reloading replaces the card and its button with it: start it after the tap.
    phases.retry = [self = QPointer<MentionsCurrentPage>(this)] {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self) {
                    AsyncErrors::detach(self->reload());
                }
            },
            Qt::QueuedConnection);
    };
    // The mentions show the answer of the last load.
    phases.rebuildContent = true;
    m_frame->bind(m_controller.get(), std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(reload());
}

MentionsCurrentPage::~MentionsCurrentPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

bool MentionsCurrentPage::isLoading() const
{
    return m_controller->phase() == MentionsCurrentController::Phase::loading;
}

const std::optional<QString>& MentionsCurrentPage::error() const
{
    return m_controller->error();
}

const std::optional<JsonObject>& MentionsCurrentPage::data() const
{
    return m_controller->data();
}

QCoro::Task<void> MentionsCurrentPage::reload()
{
    return m_controller->load();
}

QWidget* MentionsCurrentPage::buildContent() const
{
    using namespace MentionsPagesParts;
    const nlohmann::ordered_json data =
        m_controller->data() ? m_controller->data()->json() : nlohmann::ordered_json::object();
    return new MentionsReportBody(liveMentionsViewModel(data, Timestamp::now()),
                                  bodyEnvironment(m_env.openExternal, m_env.push, [] {
                                      ElegantEmptyState::Options options;
                                      options.title = u"Nothing here yet"_s;
                                      options.message = u"No mentions so far today."_s;
                                      auto* empty = new ElegantEmptyState(options);
                                      empty->setObjectName(u"mentionsEmpty"_s);
                                      return static_cast<QWidget*>(empty);
                                  }));
}

// ---------------------------------------------------------------------------------------------

MentionsDossierReportPage::MentionsDossierReportPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(std::move(m_env.controller))
{
    using namespace MentionsPagesParts;
    setObjectName(u"mentions-dossier-report-page"_s);
    if (!m_controller) {
        m_controller = std::make_unique<MentionsReportController>(QString(), nullptr);
    }
    if (!m_env.openExternal) {
        m_env.openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    m_frame = ScreenFrame::install(
        this, {.title = title(),
               .showBack = true,
               .actions = frameActions(),
               .states = {.loading =
                              [] {
                                  auto* spinner = new IndeterminateSpinner(28, 3);
                                  spinner->setObjectName(u"dossierLoading"_s);
                                  return centredColumn({spinner});
                              },
                          .error = [](const QString& message,
                                      std::function<void()>) { return errorState(message); },
                          .content = [this] { return buildContent(); }},
               .scrolledStates = ScreenFrame::Params::ScrolledStates{{16, 12, 16, 24}, true}});
    PhaseSource phases;
    phases.phase = [this] { return pagePhaseOf(m_controller->phase()); };
    phases.errorText = [this] { return m_controller->error().value_or(QString()); };
    // The report shows the answer of the last load.
    phases.rebuildContent = true;
    // The title and the actions follow an answer; a load keeps the bar shown.
    phases.changed = [this] {
        if (m_controller->phase() != MentionsReportController::Phase::loading) {
            followData();
        }
    };
    m_frame->bind(m_controller.get(), std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(reload());
}

MentionsDossierReportPage::~MentionsDossierReportPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

AppScaffold* MentionsDossierReportPage::scaffold() const
{
    return m_frame->scaffold();
}

const QString& MentionsDossierReportPage::reportId() const
{
    return m_controller->reportId();
}

bool MentionsDossierReportPage::isLoading() const
{
    return m_controller->phase() == MentionsReportController::Phase::loading;
}

const std::optional<QString>& MentionsDossierReportPage::error() const
{
    return m_controller->error();
}

const std::optional<JsonObject>& MentionsDossierReportPage::data() const
{
    return m_controller->data();
}

QString MentionsDossierReportPage::title() const
{
    const std::optional<JsonObject>& data = m_controller->data();
    const QString subject = data ? MentionsPagesParts::textOf(*data, "subjectName") : QString();
    return subject.isEmpty() ? u"Mentions Dossier"_s : u"Mentions of "_s + subject;
}

bool MentionsDossierReportPage::offersPdf() const
{
    const std::optional<JsonObject>& data = m_controller->data();
    if (!data) {
        return false;
    }
    const nlohmann::ordered_json* name = data->find("pdfFileName");
    return name != nullptr;
}

QString MentionsDossierReportPage::compilingStatus() const
{
    const std::optional<JsonObject>& data = m_controller->data();
    if (!data) {
        return {};
    }
    const QString status = MentionsPagesParts::textOf(*data, "status").toUpper();
    return status == u"PENDING"_s || status == u"PROCESSING"_s ? status : QString();
}

QList<ScreenAction> MentionsDossierReportPage::frameActions()
{
    m_framePdf = offersPdf();
    QList<ScreenAction> actions;
    if (m_framePdf) {
        actions.append({.icon = AppIcons::arrowDownToLine,
                        .accessibleName = u"Download PDF"_s,
                        .onPressed = [this] { AsyncErrors::detach(downloadPdf()); },
                        .objectName = u"mentionsDownloadPdf"_s});
    }
    actions.append({.icon = AppIcons::refreshCw,
                    .accessibleName = u"Refresh"_s,
                    .onPressed = [this] { AsyncErrors::detach(reload()); },
                    .objectName = u"mentionsRefresh"_s});
    return actions;
}

void MentionsDossierReportPage::followData()
{
    m_frame->setTitle(title());
    if (offersPdf() != m_framePdf) {
        m_frame->setActions(frameActions());
    }
}

QCoro::Task<void> MentionsDossierReportPage::reload()
{
    return m_controller->load();
}

QCoro::Task<void> MentionsDossierReportPage::downloadPdf()
{
    std::function<bool(const QUrl&)> open = m_env.openExternal;
    auto asking = m_controller->pdfLink();
    const auto outcome = co_await std::move(asking);
    // Dropped when the page, and its controller with it, is gone: touch nothing then.
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        showError(this, u"Could not open PDF"_s, friendlyErrorMessage(outcome.error()));
        co_return;
    }
    const std::optional<QString>& link = outcome.value();
    if (!link) {
        showError(this, u"PDF not available yet"_s);
        co_return;
    }
    const QUrl url(*link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        showError(this, u"Could not open PDF"_s,
                  friendlyErrorMessage(std::runtime_error("The PDF link could not be read.")));
        co_return;
    }
    // The link is the service's text: only a web address leaves the app (a file or script link
    // is one the launcher must not open), otherwise nothing happens.
    if (!MentionsReportBody::isWebLink(url)) {
        consolePrint(lcPeople(), u"[MentionsDossierReportPage] refused to open a "_s +
                                     url.scheme() + u": link"_s);
        co_return;
    }
    try {
        open(url);
    } catch (const std::exception& failure) {
        showError(this, u"Could not open PDF"_s, friendlyErrorMessage(failure));
    }
}

QWidget* MentionsDossierReportPage::buildContent() const
{
    using namespace MentionsPagesParts;
    const std::optional<JsonObject>& data = m_controller->data();
    if (!data) {
        return errorState(u"No data"_s);
    }
    const QString status = compilingStatus();
    if (!status.isEmpty()) {
        auto* spinner = new IndeterminateSpinner(28, 3);
        auto* heading = centred(u"Dossier "_s + status, TextStyles::rowHeading, primary);
        heading->setObjectName(u"dossierStatus"_s);
        auto* detail = centred(u"Mentions are being collected. Refresh to check progress."_s,
                               TextStyles::cardText, secondary);
        return centredColumn({spinner, heading, detail});
    }
    MentionsReportViewModel model;
    try {
        model = dossierMentionsViewModel(data->json());
    } catch (const std::exception& failure) {
        return errorState(QString::fromUtf8(failure.what()));
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new MentionsReportBody(
        std::move(model), bodyEnvironment(m_env.openExternal, m_env.push, [] {
            auto* empty =
                centred(u"No mentions in this dossier."_s, TextStyles::cardText, secondary);
            empty->setObjectName(u"mentionsEmpty"_s);
            return static_cast<QWidget*>(empty);
        })));
    column->addStretch(1);
    return box;
}

// ---------------------------------------------------------------------------------------------

namespace MentionsDossierParts {

const QList<std::pair<QString, QString>>& lookBacks()
{
    static const QList<std::pair<QString, QString>> choices{
        {u"Last 24 hours"_s, u"1d"_s}, {u"Last 7 days"_s, u"7d"_s}, {u"Last 30 days"_s, u"30d"_s}};
    return choices;
}

QString copyAddress()
{
    return QString::fromLatin1(MentionsDossierPage::kCopyAddress);
}

// A field with its label above it.
QWidget* labelled(const QString& label, ElegantTextField* field)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        new StyledTextLabel(label, TextStyles::labelStrong, MentionsPagesParts::primary));
    column->addWidget(field);
    return box;
}

QHBoxLayout* sideBySide(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

std::optional<QString> nonBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

nlohmann::ordered_json texts(const QStringList& list)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString& item : list) {
        array.push_back(item.toStdString());
    }
    return array;
}

} // namespace MentionsDossierParts

MentionsDossierPage::MentionsDossierPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(std::move(m_env.controller))
{
    using namespace MentionsPagesParts;
    setObjectName(u"mentions-dossier-page"_s);
    if (!m_controller) {
        m_controller = std::make_unique<MentionsRequestController>(nullptr);
    }
    connect(m_controller.get(), &MentionsRequestController::changed, this,
            &MentionsDossierPage::refreshSubmit);
    if (m_env.routePath.isEmpty()) {
        m_env.routePath = u"/mentions"_s;
    }
    if (!m_env.role) {
        m_env.role = []() -> std::optional<QString> { return std::nullopt; };
    }
    ScreenFrame::Params params{.title = u"Mentions Dossier"_s, .showBack = true};
    QWidget* body = nullptr;
    if (isAdminRole(m_env.role())) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(16, 12, 16, 32);
        column->setSpacing(16);
        buildForm(column);
        column->addStretch(1);
        body = scroller(content);
        PageIntroCard::Params intro;
        intro.pageId = u"mentions"_s;
        intro.eyebrow = u"Generate a one-off"_s;
        intro.title = u"Mentions dossier"_s;
        intro.description =
            u"Admin tool. Pick a Subject and I'll search news and social across the chosen regions, write up the highlights with sentiment, and email a PDF to whoever needs it."_s;
        intro.example =
            u"the dossier for Priya before tomorrow's investor meeting, sent to the comms team."_s;
        params.intro = intro;
    } else {
        auto* icon = new LineIconView(AppIcons::lock, 36, secondary);
        auto* heading = centred(u"Admin tool"_s, TextStyles::rowHeading, primary);
        auto* detail = centred(
            u"Ad-hoc mention dossiers can only be triggered by administrators. Reach out if you need one generated for a meeting."_s,
            TextStyles::cardText, secondary);
        detail->setMaximumWidth(420);
        auto* notice = centredColumn({icon, heading, detail});
        notice->setObjectName(u"dossierAdminNotice"_s);
        body = notice;
    }
    params.states = {.content = [body] { return body; }};
    ScreenFrame::install(this, std::move(params))->states()->showContent();

    // After the first frame: offer the snapshot for this route.
    QPointer<MentionsDossierPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_env.screenContext) {
            return;
        }
        self->m_context = self->m_env.screenContext();
        if (!self->m_context) {
            return;
        }
        self->m_builder = std::make_shared<const ActiveScreenContext::Builder>(
            [self]() -> std::optional<ScreenSnapshot> {
                return self ? self->buildScreenSnapshot() : std::nullopt;
            });
        self->m_context->setBuilder(self->m_builder, self->m_env.routePath);
    });
}

MentionsDossierPage::~MentionsDossierPage()
{
    if (m_context && m_builder) {
        m_context->clearBuilder(m_builder);
    }
}

bool MentionsDossierPage::showsForm() const
{
    return !m_subject.isNull();
}

PrimaryButton* MentionsDossierPage::submitButton() const
{
    return m_submit;
}

bool MentionsDossierPage::isAdminRole(const std::optional<QString>& role)
{
    if (!role) {
        return false;
    }
    const QString upper = role->toUpper();
    return upper == u"ADMIN"_s || upper == u"DEBUG"_s;
}

QStringList MentionsDossierPage::splitCsv(const QString& text)
{
    QStringList pieces;
    for (const QString& piece : text.split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            pieces.append(trimmed);
        }
    }
    return pieces;
}

QString MentionsDossierPage::subjectError(const QString& text)
{
    return text.trimmed().size() < 2 ? u"Enter at least 2 characters"_s : QString();
}

QString MentionsDossierPage::recipientError(const QString& text)
{
    static const QRegularExpression pattern(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return u"Enter a recipient email"_s;
    }
    return pattern.match(trimmed).hasMatch() ? QString() : u"Enter a valid email address"_s;
}

ElegantTextField* MentionsDossierPage::field(const QString& name) const
{
    const QList<std::pair<QString, ElegantTextField*>> fields{
        {u"subject"_s, m_subject},    {u"recipient"_s, m_recipient}, {u"aliases"_s, m_aliases},
        {u"twitter"_s, m_twitter},    {u"linkedin"_s, m_linkedin},   {u"regions"_s, m_regions},
        {u"languages"_s, m_languages}};
    for (const auto& [key, widget] : fields) {
        if (key == name) {
            return widget;
        }
    }
    return nullptr;
}

void MentionsDossierPage::buildForm(QVBoxLayout* column)
{
    using namespace MentionsPagesParts;
    using namespace MentionsDossierParts;
    column->addWidget(new StyledTextLabel(u"Request a real-time mentions report"_s,
                                          TextStyles::cardHeading, primary));
    auto* about = new StyledTextLabel(
        u"Admin tool. We'll search news and social platforms for the subject across the chosen regions and languages, then email the PDF to the recipient"_s +
            u" (cc: "_s + copyAddress() +
            u"). Manual dossiers stay outside the recipient\u2019s dashboard."_s,
        TextStyles::cardText, secondary);
    about->setWordWrap(true);
    column->addWidget(about);

    const auto make = [this](const QString& name, const QString& hint) {
        auto* f = new ElegantTextField;
        f->setObjectName(u"dossier-"_s + name);
        f->setHintText(hint);
        return f;
    };
    m_subject = make(u"subject"_s, u"e.g. Priya Raman, Northwind Coffee, WHO"_s);
    m_subject->setValidator(&MentionsDossierPage::subjectError);
    m_recipient = make(u"recipient"_s, u"comms@company.example"_s);
    m_recipient->setKeyboardType(ElegantTextField::KeyboardType::emailAddress);
    m_recipient->setValidator(&MentionsDossierPage::recipientError);
    m_aliases = make(u"aliases"_s, u"Other names, brand variations, abbreviations"_s);
    m_twitter = make(u"twitter"_s, u"@handle"_s);
    m_linkedin = make(u"linkedin"_s, u"username or profile slug"_s);
    m_regions = make(u"regions"_s, u"IN, US, GB"_s);
    m_regions->setText(u"IN, US"_s);
    m_languages = make(u"languages"_s, u"en, hi, te"_s);
    m_languages->setText(u"en"_s);

    column->addWidget(labelled(u"Subject name"_s, m_subject));
    column->addWidget(labelled(u"Recipient email"_s, m_recipient));
    column->addWidget(labelled(u"Aliases (comma-separated, optional)"_s, m_aliases));
    column->addLayout(sideBySide(labelled(u"Twitter handle (optional)"_s, m_twitter),
                                 labelled(u"LinkedIn handle (optional)"_s, m_linkedin)));
    column->addLayout(sideBySide(labelled(u"Regions (comma-separated)"_s, m_regions),
                                 labelled(u"Languages (comma-separated)"_s, m_languages)));

    column->addWidget(new StyledTextLabel(u"Look-back window"_s, TextStyles::labelStrong, primary));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    QPointer<MentionsDossierPage> self(this);
    for (const auto& [label, code] : lookBacks()) {
        auto* chip = new DecoratedTapSurface(
            Qt::Horizontal, QMarginsF(12, 6, 12, 6), [self, code = code](const QWidget* context) {
                const bool selected = self && self->m_period == code;
                BoxDecoration d;
                d.radius = CornerRadii::all(16);
                d.fill = selected ? accent(context) : AppTheme::bgCard(context);
                d.borderColor = selected ? accent(context) : AppTheme::bdrLight(context);
                d.borderWidth = 1;
                return d;
            });
        chip->setObjectName(u"lookback-"_s + code);
        chip->setAccessibleName(label);
        chip->box()->addWidget(new StyledTextLabel(
            label, TextStyles::labelEmphasis, [self, code = code](const QWidget* context) {
                return self && self->m_period == code ? AppTheme::tokens(context).onAccent
                                                      : primary(context);
            }));
        chip->setOnTap([self, code = code] {
            if (self) {
                self->setPeriod(code);
            }
        });
        chips->addWidget(chip);
        m_chips.append({code, chip});
    }
    chips->addStretch(1);
    column->addLayout(chips);

    m_submit = new PrimaryButton(u"Request dossier"_s);
    m_submit->setObjectName(u"dossier-submit"_s);
    column->addWidget(m_submit, 0, Qt::AlignLeft);
    refreshSubmit();
}

void MentionsDossierPage::setPeriod(const QString& code)
{
    m_period = code;
    refreshChips();
}

void MentionsDossierPage::refreshChips()
{
    for (const auto& chip : std::as_const(m_chips)) {
        chip.second->update();
        for (auto* label : chip.second->findChildren<QWidget*>()) {
            label->update();
        }
    }
}

void MentionsDossierPage::refreshSubmit()
{
    if (!m_submit) {
        return;
    }
    auto* spinner = m_submit->findChild<IndeterminateSpinner*>();
    if (m_controller->isSubmitting()) {
        m_submit->setText(QString());
        m_submit->setMinimumWidth(m_submit->sizeHint().width() + 80);
        m_submit->setOnPressed({});
        if (!spinner) {
            spinner = new IndeterminateSpinner(16, 2, m_submit);
        }
        spinner->move((m_submit->width() - spinner->width()) / 2,
                      (m_submit->height() - spinner->height()) / 2);
        spinner->show();
        return;
    }
    delete spinner;
    m_submit->setMinimumWidth(0);
    m_submit->setText(u"Request dossier"_s);
    QPointer<MentionsDossierPage> self(this);
    m_submit->setOnPressed([self] {
        if (self) {
            AsyncErrors::detach(self->submit());
        }
    });
}

QCoro::Task<void> MentionsDossierPage::submit()
{
    using namespace MentionsDossierParts;
    if (!m_subject || m_controller->isSubmitting()) {
        co_return;
    }
    // Every check runs, so each failing field shows its message.
    const bool subjectOk = m_subject->validate();
    const bool recipientOk = m_recipient->validate();
    if (!subjectOk || !recipientOk) {
        co_return;
    }
    MentionsRequestController::Request request;
    request.subjectName = m_subject->text().trimmed();
    request.recipientEmail = m_recipient->text().trimmed();
    request.aliases = splitCsv(m_aliases->text());
    request.twitterHandle = nonBlank(m_twitter->text());
    request.linkedinHandle = nonBlank(m_linkedin->text());
    request.regions = splitCsv(m_regions->text());
    request.languages = splitCsv(m_languages->text());
    request.period = m_period;
    const QString recipient = request.recipientEmail;
    // The controller announces the request's start and end: the button follows them.
    auto sending = m_controller->submit(std::move(request));
    const auto outcome = co_await std::move(sending);
    // Dropped when the page, and its controller with it, is gone: touch nothing then.
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.failed()) {
        showError(this, u"Failed to dispatch dossier"_s, friendlyErrorMessage(outcome.error()));
        co_return;
    }
    showSuccess(this, u"Dossier requested"_s,
                u"PDF will be emailed to "_s + recipient + u" (cc: "_s + copyAddress() + u")."_s);
    for (ElegantTextField* f : {m_subject.data(), m_recipient.data(), m_aliases.data(),
                                m_twitter.data(), m_linkedin.data()}) {
        f->setText(QString());
    }
}

std::optional<ScreenSnapshot> MentionsDossierPage::buildScreenSnapshot() const
{
    using namespace MentionsDossierParts;
    const auto textOf = [](const QPointer<ElegantTextField>& f) {
        return f ? f->text() : QString();
    };
    const QString subject = textOf(m_subject).trimmed();
    const QString recipient = textOf(m_recipient).trimmed();
    const QString twitter = textOf(m_twitter).trimmed();
    const QString linkedin = textOf(m_linkedin).trimmed();
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["period"] = m_period.toStdString();
    if (!subject.isEmpty()) {
        envelope["subject"] = subject.toStdString();
    }
    if (!recipient.isEmpty()) {
        envelope["recipient"] = recipient.toStdString();
    }
    envelope["aliases"] = texts(splitCsv(textOf(m_aliases)));
    if (!twitter.isEmpty()) {
        envelope["twitter"] = twitter.toStdString();
    }
    if (!linkedin.isEmpty()) {
        envelope["linkedin"] = linkedin.toStdString();
    }
    envelope["regions"] = texts(splitCsv(m_regions ? m_regions->text() : u"IN, US"_s));
    envelope["languages"] = texts(splitCsv(m_languages ? m_languages->text() : u"en"_s));
    ScreenSnapshotModule module({
        .moduleId = u"mentions.dossier"_s,
        .title = u"Mentions dossier request"_s,
        .itemCount = 1,
        .summary = subject.isEmpty()
                       ? std::nullopt
                       : std::optional<QString>(u"Drafting a dossier on "_s + subject),
        .envelope = JsonObject(std::move(envelope)),
    });
    return ScreenSnapshot({
        .source = u"mentions.dossier"_s,
        .capturedAt = Timestamp::nowUtc().toIso8601(),
        .modules = {module},
    });
}
