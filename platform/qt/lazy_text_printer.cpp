#include "platform/qt/lazy_text_printer.h"

#include <dlfcn.h>

#include <QMessageBox>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/private_files.h"

namespace fs = std::filesystem;

namespace {

// Prints nothing; what the program has when the module is missing.
class NoPrinter : public TextPrinter {
public:
    void PrintLine(int, const std::string&) override {}
    void PrintEmptyLine() override {}
    void EndJob() override {}
    int ShowPrintDialog() override { return 0; }
    void SetPaper(const PaperSize&) override {}
    void PrintPage(const PageDrawing&) override {}
    void Preview(const std::string&, const std::function<void(TextPrinter&)>&) override {}
};

std::unique_ptr<TextPrinter> LoadPrinter()
{
    using Make = TextPrinter* (*)();
    for (const fs::path& place : PrivateFilePlaces("tomoka-printer.so", TOMOKA_PRINTER_BUILT)) {
        if (!fs::exists(place)) continue;
        // The module stays loaded for the life of the process.
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "tomoka: %s\n", ::dlerror());
            continue;
        }
        if (const auto make = reinterpret_cast<Make>(::dlsym(module, "TomokaMakeTextPrinter")))
            return std::unique_ptr<TextPrinter>(make());
    }
    std::fprintf(stderr, "tomoka: tomoka-printer.so is missing; nothing can be printed.\n");
    QMessageBox::warning(nullptr, "印刷", "印刷の部品（tomoka-printer.so）が見つからないので、印刷できません。");
    return std::make_unique<NoPrinter>();
}

}  // namespace

LazyTextPrinter::LazyTextPrinter() = default;
LazyTextPrinter::~LazyTextPrinter() = default;

TextPrinter& LazyTextPrinter::Get()
{
    if (!printer_) printer_ = LoadPrinter();
    return *printer_;
}
