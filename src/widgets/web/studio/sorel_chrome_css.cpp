#include "widgets/web/studio/sorel_chrome_css.h"

#include "widgets/web/studio/deck_web_page.h"

namespace {

const QString kHideSplash = QStringLiteral("#sorel-splash{display:none!important}");

} // namespace

QList<QWebEngineScript> SorelChromeCss::userScripts(const QString& css)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("sorel-chrome-css"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(
        // At document start the document may have no element yet: the sheet then goes in as
        // soon as the parser adds the root element, still before the first paint.
        QStringLiteral("(function(){var css=%1;var style=document.createElement('style');"
                       "style.textContent=css;"
                       "var place=function(){var parent=document.head||document.documentElement;"
                       "if(!parent){return false;}parent.appendChild(style);return true;};"
                       "if(place()){return;}"
                       "var watcher=new MutationObserver(function(){"
                       "if(place()){watcher.disconnect();}});"
                       "watcher.observe(document,{childList:true,subtree:true});})();")
            .arg(DeckWebPage::jsString(css)));
    return {script};
}

QString SorelChromeCss::deckEditorCss()
{
    return kHideSplash +
           QStringLiteral(".ed-logo,.ed-split,.ed-btn-share{display:none!important}"
                          "svg[width=\"16\"][stroke=\"currentColor\"]{width:20px;height:20px}");
}

QString SorelChromeCss::deckViewCss()
{
    return kHideSplash +
           QStringLiteral(".ed-topbar,.ed-sidebar,.ed-props,.ed-corner-br{display:none!important}");
}
