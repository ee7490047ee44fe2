#include "widgets/pdf_module.h"

#include "utils/plugin_module.h"

namespace {

PluginModule& pdfModuleLoader()
{
    static PluginModule module(
        QStringLiteral("keld_pdf"), QStringLiteral("PDF module"),
        [](QObject* plugin) { return qobject_cast<PdfFactory*>(plugin) != nullptr; });
    return module;
}

} // namespace

PdfFactory* PdfModule::factory()
{
    return qobject_cast<PdfFactory*>(pdfModuleLoader().instance());
}

PdfCanvas* PdfModule::createCanvas(QWidget* parent)
{
    PdfFactory* pdf = factory();
    return pdf ? pdf->createPdfCanvas(parent) : nullptr;
}

bool PdfModule::isLoaded()
{
    return pdfModuleLoader().isLoaded();
}

QString PdfModule::errorText()
{
    return pdfModuleLoader().errorText();
}
