#include "pages/dev/fcm_debug_page.h"

#include "models/json_object.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/motion.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Moves the log to its end over 300 ms with an ease-out curve (at once with less motion).
void scrollLogToEnd(QListWidget* log)
{
    QScrollBar* bar = log->verticalScrollBar();
    auto* slide = new QVariantAnimation(bar);
    QObject::connect(slide, &QVariantAnimation::valueChanged, bar,
                     [bar](const QVariant& value) { bar->setValue(value.toInt()); });
    QObject::connect(slide, &QVariantAnimation::finished, slide, &QObject::deleteLater);
    Motion::run(slide, bar->value(), bar->maximum(), 300, QEasingCurve::OutCubic);
}

// A card of the page: the card surface, a hairline, rounded corners; `tint` for a record.
class FcmCard final : public QWidget {
public:
    explicit FcmCard(bool tint = false)
        : m_tint(tint)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const KeldTokens& tokens = AppTheme::tokens(this);
        p.setBrush(m_tint ? AppTheme::withOpacity(tokens.statusDanger, 0.08) : tokens.bgCard);
        p.setPen(
            QPen(m_tint ? AppTheme::withOpacity(tokens.statusDanger, 0.3) : tokens.cardHairline,
                 ZoomScope::px(this, 1)));
        const double r = ZoomScope::px(this, m_tint ? 8 : 12);
        const double inset = ZoomScope::px(this, 0.5);
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r, r);
    }

private:
    bool m_tint = false;
};

QVBoxLayout* fcmCardRows(QWidget* card, double padding = 16)
{
    auto* rows = new QVBoxLayout(card);
    const int pad = ZoomScope::pxi(card, padding);
    rows->setContentsMargins(pad, pad, pad, pad);
    rows->setSpacing(ZoomScope::pxi(card, 10));
    return rows;
}

StyledTextLabel* fcmText(const QString& text, const TextStyle& style, const LabelStyle& color)
{
    auto* label = new StyledTextLabel(text, style, color);
    label->setWordWrap(true);
    return label;
}

std::optional<QString> fcmRecordText(const nlohmann::ordered_json& record, const char* key)
{
    if (!record.is_object() || !record.contains(key) || record[key].is_null()) {
        return std::nullopt;
    }
    const nlohmann::ordered_json& value = record[key];
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

} // namespace

FCMDebugPage::FCMDebugPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    Q_ASSERT(m_env.controller);
    PushDiagnosticsController& controller = *m_env.controller;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    const int pad = ZoomScope::pxi(this, 16);
    column->setContentsMargins(pad, pad, pad, pad * 2);
    column->setSpacing(ZoomScope::pxi(this, 16));

    // The actions.
    auto* actionsCard = new FcmCard;
    QVBoxLayout* actionRows = fcmCardRows(actionsCard);
    actionRows->addWidget(fcmText(u"FCM Actions"_s, AppTheme::labelLarge, LabelStyles::primary));
    auto* actionWrap = new QWidget;
    auto* actionFlow = new WrapLayout(actionWrap, 8, 8);
    actionFlow->addWidget(
        actionButton(u"Register Device"_s, [&controller] { return controller.registerDevice(); }));
    actionFlow->addWidget(actionButton(u"Verify Server Credentials"_s, [&controller] {
        return controller.verifyServerCredentials();
    }));
    actionFlow->addWidget(actionButton(u"Request Permissions"_s,
                                       [&controller] { return controller.requestPermissions(); }));
    actionFlow->addWidget(actionButton(
        u"Send Test Notification"_s, [&controller] { return controller.sendTestNotification(); }));
    actionRows->addWidget(actionWrap);
    column->addWidget(actionsCard);

    // One local test per notification kind.
    auto* testerCard = new FcmCard;
    QVBoxLayout* testerRows = fcmCardRows(testerCard);
    testerRows->addWidget(
        fcmText(u"Notification Payload Tester"_s, AppTheme::labelLarge, LabelStyles::primary));
    testerRows->addWidget(fcmText(u"Test different notification types locally:"_s,
                                  AppTheme::bodySmall, LabelStyles::muted));
    auto* testerWrap = new QWidget;
    auto* testerFlow = new WrapLayout(testerWrap, 6, 6);
    for (NotificationType type : allNotificationTypes()) {
        testerFlow->addWidget(actionButton(notificationTypeName(type), [&controller, type] {
            return controller.testNotificationType(type);
        }));
    }
    testerRows->addWidget(testerWrap);
    column->addWidget(testerCard);

    // The failed-notification history.
    auto* failedCard = new FcmCard;
    QVBoxLayout* failedRows = fcmCardRows(failedCard);
    auto* failedHead = new QHBoxLayout;
    failedHead->addWidget(
        fcmText(u"Failed Notifications"_s, AppTheme::labelLarge, LabelStyles::primary), 1);
    failedHead->addWidget(actionButton(
        u"Clear History"_s, [&controller] { return controller.clearFailedNotifications(); }));
    failedRows->addLayout(failedHead);
    auto* failedList = new QWidget;
    m_failedRows = new QVBoxLayout(failedList);
    m_failedRows->setContentsMargins(0, 0, 0, 0);
    m_failedRows->setSpacing(ZoomScope::pxi(this, 8));
    failedRows->addWidget(failedList);
    column->addWidget(failedCard);

    // The log.
    auto* logCard = new FcmCard;
    QVBoxLayout* logRows = fcmCardRows(logCard);
    logRows->addWidget(fcmText(u"Diagnostic Logs"_s, AppTheme::labelLarge, LabelStyles::primary));
    m_log = new QListWidget;
    ThemedScrollBar::install(m_log);
    m_log->setAccessibleName(u"Diagnostic Logs"_s);
    m_log->setFixedHeight(ZoomScope::pxi(this, 300));
    m_log->setSelectionMode(QAbstractItemView::NoSelection);
    m_log->setWordWrap(true);
    m_log->setFrameShape(QFrame::NoFrame);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(mono.pointSizeF() * 0.9);
    m_log->setFont(mono);
    QPalette logPalette = m_log->palette();
    const KeldTokens& tokens = AppTheme::tokens(this);
    logPalette.setColor(QPalette::Base, tokens.logConsoleFill);
    logPalette.setColor(QPalette::Text, tokens.logConsoleText);
    m_log->setPalette(logPalette);
    logRows->addWidget(m_log);
    column->addWidget(logCard);
    column->addStretch(1);

    m_frame = ScreenFrame::install(
        this,
        {.title = u"FCM Debug"_s,
         .showBack = true,
         .scrollable = true,
         .actions = {{.icon = AppIcons::refreshCw,
                      .accessibleName = u"Run diagnostics again"_s,
                      .onPressed =
                          [this] { AsyncErrors::detach(m_env.controller->runDiagnostics()); }},
                     {.icon = AppIcons::layoutGrid,
                      .accessibleName = u"Go to the dashboard"_s,
                      .onPressed =
                          [this] {
                              if (m_env.go) {
                                  m_env.go(u"/dashboard"_s);
                              }
                          }}},
         .states = {.content = [body] { return body; }}});
    m_frame->states()->showContent();

    connect(&controller, &PushDiagnosticsController::changed, this, &FCMDebugPage::refresh);
    connect(&controller, &PushDiagnosticsController::scrollToEnd, this,
            [this] { QTimer::singleShot(100, m_log, [log = m_log] { scrollLogToEnd(log); }); });
    refresh();
    controller.open();
}

FCMDebugPage::~FCMDebugPage() = default;

AppScaffold* FCMDebugPage::scaffold() const
{
    return m_frame->scaffold();
}

PrimaryButton* FCMDebugPage::actionButton(const QString& text,
                                          std::function<QCoro::Task<void>()> action)
{
    auto* button = new PrimaryButton(ButtonStyles::quiet, text, {});
    button->setHeight(36);
    button->setPadding(QMarginsF(14, 6, 14, 6));
    button->setAccessibleName(text);
    m_busyButtons.append(button);
    m_actions.append([action = std::move(action)] { AsyncErrors::detach(action()); });
    return button;
}

void FCMDebugPage::refresh()
{
    const PushDiagnosticsController& controller = *m_env.controller;
    const bool busy = controller.isBusy();
    for (qsizetype i = 0; i < m_busyButtons.size(); ++i) {
        m_busyButtons[i]->setOnPressed(busy ? std::function<void()>() : m_actions[i]);
    }
    for (qsizetype i = m_log->count(); i < controller.lines().size(); ++i) {
        m_log->addItem(controller.lines().at(i));
    }
    if (m_failedShown != controller.failedNotifications().size()) {
        rebuildFailed();
    }
}

void FCMDebugPage::rebuildFailed()
{
    const QList<JsonObject>& records = m_env.controller->failedNotifications();
    m_failedShown = records.size();
    while (QLayoutItem* item = m_failedRows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
        }
        delete item;
    }
    if (records.isEmpty()) {
        m_failedRows->addWidget(fcmText(u"No failed notifications recorded"_s, AppTheme::bodySmall,
                                        LabelStyles::muted));
        return;
    }
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(ZoomScope::pxi(this, 200));
    // The card shows through the list.
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroll->setPalette(clear);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setPalette(clear);
    list->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(ZoomScope::pxi(this, 8));
    for (const JsonObject& record : records) {
        const nlohmann::ordered_json& json = record.json();
        const nlohmann::ordered_json notification =
            json.contains("notification") ? json["notification"] : nlohmann::ordered_json();
        auto* card = new FcmCard(true);
        QVBoxLayout* lines = fcmCardRows(card, 10);
        lines->setSpacing(ZoomScope::pxi(this, 2));
        lines->addWidget(
            fcmText(fcmRecordText(notification, "title").value_or(u"Unknown notification"_s),
                    AppTheme::labelMedium, LabelStyles::primary));
        lines->addWidget(fcmText(fcmRecordText(notification, "body").value_or(QString()),
                                 AppTheme::bodySmall, LabelStyles::muted));
        lines->addWidget(fcmText(u"Error: "_s + fcmRecordText(json, "error").value_or(u"null"_s),
                                 AppTheme::bodySmall, LabelStyles::danger));
        lines->addWidget(fcmText(
            u"Time: "_s + PushDiagnosticsController::recordTime(fcmRecordText(json, "timestamp")),
            AppTheme::bodySmall, LabelStyles::muted));
        lines->addWidget(
            fcmText(u"ID: "_s + fcmRecordText(json, "messageId").value_or(u"Unknown"_s),
                    AppTheme::bodySmall, LabelStyles::muted));
        rows->addWidget(card);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    m_failedRows->addWidget(scroll);
}
