#include "app/app_main.h"

#include "app/app_startup.h"
#include "app/embedded_web_authenticator.h"
#include "app/keld_application.h"
#include "app/loader_tables.h"
#include "config/brand_config.h"
#include "pages/voice/speech_page.h"
#include "services/platform/web_authenticator.h"
#include "services/streams/speech_service.h"
#include "services/streams/transcription_service.h"
#include "services/stores/keychain_secure_store.h"
#include "theme/app_fonts.h"
#include "utils/async_errors.h"
#include "utils/log_redaction.h"
#include "widgets/calendar_event_card.h"
#include "widgets/editor_host/hosted_editor_view.h"
#include "widgets/media_module.h"

#include <memory>

int appMain(int argc, char** argv)
{
    // The program is loaded and bound by now, and its relocation tables never read again.
    LoaderTables::releaseProgramRelocations();
    // The font configuration is read beside the toolkit's start instead of before the first
    // face is registered.
    AppFonts::readConfigurationInBackground();
    // Likewise the patterns that mask credentials in the log, which the first line naming one
    // needs.
    prepareRedactionInBackground();
    // The credential service's library and bus connection come up beside the toolkit's start,
    // so that the secure-store reads before the first frame do not wait for them.
    KeychainSecureStore::prepareCredentialService();
    // Remembered for the web module, which registers it with the engine when it loads on the
    // first web view; nothing of the engine is loaded or set up here.
    EmbeddedWebAuthenticator::registerCallbackScheme(BrandConfig::callbackUrlScheme());
    // The scheme of the hosted editors, likewise.
    HostedEditorScheme::reserve();
    KeldApplication app(argc, argv);
    WebAuthenticator::setInstance(std::make_unique<EmbeddedWebAuthenticator>());
    // The voice conversation and dictation take their microphone and player from the media
    // module, loaded on the first use.
    SpeechService::instance().setAudioFactory(
        {&MediaModule::createPcmRecorder, &MediaModule::createAudioFilePlayer});
    TranscriptionService::instance().setRecorderFactory(&MediaModule::createPcmRecorder);
    SpeechPage::setControllerFactory([] {
        return std::make_unique<SpeechPageController>(SpeechService::instance(),
                                                      BrandConfig::appName());
    });
    CalendarEventCard::setDefaultAction([](QWidget* context) { SpeechPage::open(context); });
    AppStartup startup;
    AsyncErrors::detach(startup.run());
    return KeldApplication::exec();
}
