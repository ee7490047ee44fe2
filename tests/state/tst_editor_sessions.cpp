#include "support/await_task.h"
#include "support/test_registry.h"

#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_video_artifact.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/studio/manuscript_editor_session.h"
#include "state/studio/video_compose_session.h"
#include "state/studio/video_editor_session.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// What a studio frame does with a session: shows the dirty flag it read at the start and
// rebuilds only when an emitted value differs from what it shows.
class FrameProbe final {
public:
    explicit FrameProbe(EditorSessionContract& session)
        : m_shown(session.isDirty())
    {
        QObject::connect(&session, &EditorSessionContract::dirtyChanged, &m_context,
                         [this](bool dirty) {
                             if (dirty != m_shown) {
                                 m_shown = dirty;
                                 ++m_rebuilds;
                             }
                         });
    }

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] int rebuilds() const { return m_rebuilds; }

private:
    QObject m_context;
    bool m_shown = false;
    int m_rebuilds = 0;
};

// The text of the error a task raised; empty when it completed.
template <class T> QString failureOf(QCoro::Task<T> task)
{
    try {
        TestAwait::awaitTask(std::move(task));
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QList<bool> emitted(const QSignalSpy& spy)
{
    QList<bool> values;
    for (const QList<QVariant>& arguments : spy) {
        values.append(arguments.first().toBool());
    }
    return values;
}

} // namespace

class TestEditorSessions final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void manuscriptFollowsTheBuffer()
    {
        ArtifactPanelController panel;
        auto buffer = std::make_shared<MarkdownBuffer>(QStringLiteral("# One"));
        ManuscriptEditorSession session(buffer, &panel);
        QSignalSpy spy(&session, &EditorSessionContract::dirtyChanged);
        FrameProbe frame(session);

        buffer->setText(QStringLiteral("# One!"));
        buffer->setText(QStringLiteral("# One!!"));
        QCOMPARE(emitted(spy), (QList<bool>{true, true}));
        QVERIFY(session.isDirty());
        QVERIFY(frame.shown());
        QCOMPARE(frame.rebuilds(), 1);

        TestAwait::awaitTask(session.discard());
        QCOMPARE(buffer->text(), QStringLiteral("# One"));
        QVERIFY(!session.isDirty());
        QCOMPARE(emitted(spy).last(), false);
        QVERIFY(!frame.shown());
        QCOMPARE(frame.rebuilds(), 2);
    }

    void manuscriptDiscardOfCleanTextChangesNothing()
    {
        ArtifactPanelController panel;
        auto buffer = std::make_shared<MarkdownBuffer>(QStringLiteral("Same"));
        ManuscriptEditorSession session(buffer, &panel);
        QSignalSpy sessionSpy(&session, &EditorSessionContract::dirtyChanged);
        QSignalSpy bufferSpy(buffer.get(), &EditableArtifact::changed);

        TestAwait::awaitTask(session.discard());

        QCOMPARE(buffer->text(), QStringLiteral("Same"));
        QCOMPARE(bufferSpy.count(), 0);
        QCOMPARE(sessionSpy.count(), 0);
    }

    void manuscriptSaveWithoutDestinationFails()
    {
        ArtifactPanelController panel;
        auto buffer = std::make_shared<MarkdownBuffer>(QStringLiteral("a"));
        ManuscriptEditorSession session(buffer, &panel);
        buffer->setText(QStringLiteral("b"));

        QCOMPARE(failureOf(session.save()),
                 QStringLiteral("No save destination. Use Save as… (exportAs) instead."));
        QVERIFY(session.isDirty());
        QCOMPARE(buffer->text(), QStringLiteral("b"));
    }

    void disposedSessionsEmitNothing()
    {
        ArtifactPanelController panel;
        auto buffer = std::make_shared<MarkdownBuffer>(QStringLiteral("a"));
        auto video = std::make_shared<EditableVideoArtifact>();
        ManuscriptEditorSession manuscript(buffer, &panel);
        VideoEditorSession editor(video, &panel, QStringLiteral("Clip"), std::nullopt,
                                  std::nullopt);
        QSignalSpy manuscriptSpy(&manuscript, &EditorSessionContract::dirtyChanged);
        QSignalSpy editorSpy(&editor, &EditorSessionContract::dirtyChanged);

        manuscript.dispose();
        editor.dispose();
        buffer->setText(QStringLiteral("b"));
        video->setSpeed(2.0);

        QVERIFY(manuscript.isDisposed());
        QCOMPARE(manuscriptSpy.count(), 0);
        QCOMPARE(editorSpy.count(), 0);
    }

    void videoEditorFollowsAndDiscards()
    {
        ArtifactPanelController panel;
        auto video = std::make_shared<EditableVideoArtifact>();
        VideoEditorSession session(video, &panel, QStringLiteral("Clip"), QStringLiteral("a1"),
                                   QStringLiteral("c1"));
        QSignalSpy spy(&session, &EditorSessionContract::dirtyChanged);
        FrameProbe frame(session);

        video->setSpeed(2.0);
        video->setCropping(true);
        QVERIFY(session.isDirty());
        QCOMPARE(emitted(spy), (QList<bool>{true, true}));
        QCOMPARE(frame.rebuilds(), 1);

        TestAwait::awaitTask(session.discard());
        QVERIFY(!session.isDirty());
        QCOMPARE(video->speed(), 1.0);
        QVERIFY(!video->isCropping());
        QVERIFY(!frame.shown());
        QCOMPARE(emitted(spy).last(), false);
    }

    void videoSaveRoute_data()
    {
        QTest::addColumn<QString>("artifactId");
        QTest::addColumn<QString>("failure");
        // The edited video cannot be built yet, so neither save path gets past the build.
        QTest::newRow("local file: new document")
            << QString() << "The video couldn't be built, so there's nothing to save yet.";
        QTest::newRow("stored artifact: derived version")
            << "a1"
            << "The video couldn't be built, so there's nothing to save yet.";
    }

    void videoSaveRoute()
    {
        QFETCH(QString, artifactId);
        QFETCH(QString, failure);
        ArtifactPanelController panel;
        auto video = std::make_shared<EditableVideoArtifact>();
        const std::optional<QString> id =
            artifactId.isNull() ? std::nullopt : std::optional(artifactId);
        VideoEditorSession session(video, &panel, QStringLiteral("Clip"), id, std::nullopt);
        video->setSpeed(0.5);

        QCOMPARE(failureOf(session.save()), failure);
        QVERIFY(session.isDirty());
    }

    void composeReportsOnlyChanges()
    {
        int saves = 0;
        VideoComposeSession session([&saves]() -> QCoro::Task<void> {
            ++saves;
            co_return;
        });
        QSignalSpy spy(&session, &EditorSessionContract::dirtyChanged);

        session.reportDirty(false);
        session.reportDirty(true);
        session.reportDirty(true);
        QCOMPARE(emitted(spy), QList<bool>{true});

        TestAwait::awaitTask(session.discard());
        QVERIFY(session.isDirty());
        QCOMPARE(spy.count(), 1);

        TestAwait::awaitTask(session.save());
        QCOMPARE(saves, 1);

        session.dispose();
        session.reportDirty(false);
        QVERIFY(!session.isDirty());
        QCOMPARE(spy.count(), 1);
    }

    void composeSaveFailureReachesTheFrame()
    {
        VideoComposeSession session([]() -> QCoro::Task<void> {
            throw std::runtime_error("The composer isn't ready yet.");
            co_return;
        });

        QCOMPARE(failureOf(session.save()), QStringLiteral("The composer isn't ready yet."));
    }
};

KELD_TEST(TestEditorSessions);
#include "tst_editor_sessions.moc"
