// The browser edition: the system on the page's canvases. The page hands the arguments (from its
// address: ?pass-rate=max) and hears the end.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/entry.h"
#include "backend/web/web_backend.h"

// clang-format off
// The arguments cross one by one, each as it is: a value holds whatever it holds (a new line, even a
// NUL) and stays one argument.
EM_JS(int, web_argument_count, (), { return QuorvexPage.arguments().length; });
EM_JS(int, web_argument_size, (int index), { return lengthBytesUTF8(String(QuorvexPage.arguments()[index])); });
EM_JS(void, web_argument, (int index, char* into, int room), {
    stringToUTF8(String(QuorvexPage.arguments()[index]), into, room);
});
EM_JS(void, web_say, (const char* line), { QuorvexPage.say(UTF8ToString(line)); });
EM_JS(void, web_ended, (int status), { QuorvexPage.ended(status); });
// clang-format on

int main() {
    std::vector<std::string> arguments;
    for (int i = 0, count = web_argument_count(); i < count; ++i) {
        const int size = web_argument_size(i);
        std::vector<char> text(static_cast<std::size_t>(size) + 1);
        web_argument(i, text.data(), size + 1);
        arguments.emplace_back(text.data(), static_cast<std::size_t>(size));
    }
    quorvex::Platform platform;
    platform.usage = {"quorvex", "the page's own"};
    platform.startBackend = [](const rt::ProgramIdentity& identity, int) -> std::unique_ptr<rt::Backend> {
        return std::make_unique<web::WebBackend>(identity);
    };
    platform.writeAnswer = [](const std::string& text) { return std::fputs(text.c_str(), stdout) >= 0; };
    platform.tellFailure = [](const std::string& line) { web_say(line.c_str()); };
    platform.noteFailure = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    platform.lastResort = [](const char* command, const char* text) {
        std::fprintf(stderr, "%s: %s\n", command, text);
    };
    const int status = quorvex::runEntry(platform, arguments);
    web_ended(status);
    return status;
}
