// The X11 CLIPBOARD owner against real programs: an Xvfb server of the
// test's own, xclip reading the clipboard (each run under `timeout`), and a
// small clipboard manager. Skipped when Xvfb or xclip is not installed.
#include <X11/Xatom.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/clipboard/host.h"
#include "platform/host/x11/selection.h"
#include "tests/clipboard_pictures.h"

namespace {

// Walks PATH by colon: for "/a:/b" the first entry ends at 2 and the next starts at 3. The last
// entry has no colon after it, so its end is the path's size, and the following start, 6, ends the
// loop.
bool on_path(const char* program) {
    std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string file = path.substr(start, end - start) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs a program with DISPLAY set, its stdin from /dev/null and its stdout
// into `out_fd` (or /dev/null); returns its pid.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display, int out_fd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        // Opened for reading and writing, so the one descriptor can stand in for the input as well
        // as for both outputs.
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(out_fd >= 0 ? out_fd : null, 1);
        dup2(null, 2);
        // execvp wants an array of char pointers ending in a null one. The strings belong to argv,
        // which outlives the call.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached when the program could not be run. Returning instead would let the child carry
        // on as a second copy of the test run.
        _exit(127);
    }
    // The caller must wait for this pid, or the ended child stays behind as a zombie.
    return pid;
}

// One Xvfb serves a whole suite, while each test gets its own connection and selection. A test
// must also leave as many live platform objects as it found.
class X11ClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!on_path("Xvfb") || !on_path("xclip") || !on_path("timeout")) return;
        // Xlib requires this before its other calls when several threads use it, as the clipboard
        // manager's thread does later.
        XInitThreads();
        // Xvfb picks a free display itself and writes its number once it is ready.
        int fds[2];
        if (pipe(fds) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            // The pipe's write end stays open across exec under the same number, so the server can
            // be told it as text.
            std::string fd = std::to_string(fds[1]);
            // With -noreset the server does not start over when its last client leaves, which
            // happens whenever a test closes its connection.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0", "320x240x24",
                   (char*)nullptr);
            _exit(127);
        }
        // With the parent's write end closed, a server that dies early gives end of file at once
        // instead of a wait for the poll to run out.
        close(fds[1]);
        std::string number;
        // Read a byte at a time up to the newline, so "99\n" gives the display ":99". The 20
        // seconds apply to each byte, and a timeout before the first leaves the name empty.
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_name_ = ":" + number;
    }
    static void TearDownTestSuite() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
            // Back to "no server", so that another suite's teardown cannot signal a pid that has
            // been reaped.
            server_ = 0;
        }
    }

    void SetUp() override {
        // Missing programs skip the test. An empty display name with the programs present means
        // the server failed to start, which is an error.
        if (!on_path("Xvfb") || !on_path("xclip") || !on_path("timeout")) GTEST_SKIP() << "needs Xvfb and xclip";
        ASSERT_FALSE(display_name_.empty()) << "Xvfb did not start";
        display_ = XOpenDisplay(display_name_.c_str());
        ASSERT_NE(display_, nullptr);
        platform::reset_clipboard();
        platform::set_current_event_time(0);
        // Counted after the clipboard is emptied and before the test makes anything, so a handle
        // left by an earlier test does not shift the count.
        baseline_ = platform::live_objects();
        selection_ = std::make_unique<platform::ClipboardSelection>(display_);
    }
    void TearDown() override {
        // The selection goes first because it was built on this connection. The clipboard is
        // emptied before the count, as handles still on it would look like leaks.
        selection_.reset();
        platform::reset_clipboard();
        // Null when SetUp skipped or could not connect, since TearDown runs even then.
        if (display_) XCloseDisplay(display_);
        EXPECT_EQ(platform::live_objects(), baseline_);
    }

    // The clipboard owns the picture afterwards, so a test that compares pixels must take
    // picture_bytes before calling this.
    void copy_picture(HANDLE dib) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_TRUE(SetClipboardData(CF_DIB, dib));
        ASSERT_TRUE(SetClipboardData(CF_PALETTE, make_test_palette()));
        ASSERT_TRUE(CloseClipboard());
        // Checked without a pump between: closing the clipboard is itself enough to make the
        // selection the owner.
        ASSERT_TRUE(selection_->owns());
    }

    void copy_text(const std::string& text) {
        // One byte more than the text, because CF_TEXT ends at a null character.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_TRUE(SetClipboardData(CF_TEXT, block));
        ASSERT_TRUE(CloseClipboard());
    }

    // Serves the display, the selection answering, until `done` holds;
    // false when it does not within 10 seconds.
    bool pump_until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // Tested before each pump, so a condition that already holds costs no waiting.
            if (done()) return true;
            selection_->pump(20);
        }
        return false;
    }

    // Waits until a client other than the selection owns CLIPBOARD.
    bool owned_by_other() {
        Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        return pump_until([&] {
            // Asks the server each time, so the answer does not depend on events this connection
            // has yet to read.
            Window owner = XGetSelectionOwner(display_, clipboard);
            return owner != None && owner != selection_->window();
        });
    }

    // An owner that has gone lingers until the server has read its client's
    // end, so a case that follows one waits for the clipboard to be free:
    // otherwise its request could go to the owner that went.
    bool released_by_other() {
        Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        return pump_until([&] { return XGetSelectionOwner(display_, clipboard) == None; });
    }

    // What xclip pastes of a target, the selection answering meanwhile.
    std::vector<uint8_t> paste(const char* target) {
        // mkstemp writes the real name over the X's, so this must be a writable array. The same
        // array then names the file to read and remove.
        char path[] = "/tmp/vorn-clip-XXXXXX";
        int fd = mkstemp(path);
        // The output goes to a file, not a pipe: nobody reads while this thread pumps, and a large
        // picture could fill a pipe and block xclip.
        pid_t pid = spawn({"timeout", "10", "xclip", "-selection", "clipboard", "-o", "-t", target}, display_name_, fd);
        close(fd);
        // The wait must not block, because xclip's requests are answered by the pump on this same
        // thread.
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) selection_->pump(20);
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unlink(path);
        // A paste that hangs is also caught here, since timeout ends xclip and exits with a status
        // other than 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xclip failed for " << target;
        return bytes;
    }

    static inline pid_t server_ = 0;
    // Stays empty until the server has reported its number.
    static inline std::string display_name_;
    Display* display_ = nullptr;
    std::unique_ptr<platform::ClipboardSelection> selection_;
    platform::LiveObjects baseline_{};
};

struct PasteCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int width, height;
    size_t incr_threshold;  // 0: the server's limit, so no INCR
};

class X11PictureTest : public X11ClipboardTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(X11PictureTest, TargetsListTheImagesAndEachDecodesToThePicture) {
    const PasteCase& c = GetParam();
    selection_->set_incr_threshold(c.incr_threshold);
    HANDLE dib = make_test_picture(c.width, c.height);
    // Copied out now, because copy_picture gives the handle away.
    PictureBytes pic = picture_bytes(dib);
    copy_picture(dib);

    std::vector<uint8_t> targets = paste("TARGETS");
    std::string listed(targets.begin(), targets.end());
    // The newline added to each name keeps a longer target that merely begins with it from
    // counting as a match.
    for (const char* t : {"TARGETS", "TIMESTAMP", "image/png", "image/bmp", "image/x-bmp"})
        EXPECT_NE(listed.find(std::string(t) + "\n"), std::string::npos) << t << " missing from:\n" << listed;
    EXPECT_EQ(listed.find("UTF8_STRING"), std::string::npos) << "no text was copied";

    std::vector<uint8_t> png = paste("image/png");
    expect_png_is_picture(png, pic);
    std::vector<uint8_t> bmp = paste("image/bmp");
    if (c.incr_threshold) {
        // For 37 by 23 the rows are padded to 40 bytes, so the file has 14 + 1064 + 920 = 1998
        // bytes, against 4 * 256 = 1024.
        ASSERT_GT(bmp.size(), 4 * c.incr_threshold) << "too small to need INCR";
    }
    expect_bmp_is_picture(bmp, pic);
    EXPECT_EQ(paste("image/x-bmp"), bmp);
}

// Neither width is a multiple of 4 (37 is padded to 40, 397 to 400), so a mistake with row padding
// would show. The first two cases differ only in the threshold.
INSTANTIATE_TEST_SUITE_P(Pastes, X11PictureTest,
                         ::testing::Values(PasteCase{"Whole", 37, 23, 0}, PasteCase{"Incr", 37, 23, 256},
                                           PasteCase{"LargeIncr", 397, 171, 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11ClipboardTest, TextIsOfferedAsUtf8) {
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 16);
    // Ten characters and the null fill 11 of the 16 bytes. The rest of the block must not turn up
    // in the paste.
    std::strcpy(static_cast<char*>(GlobalLock(text)), "-1.25 caf\xe9");
    GlobalUnlock(text);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardData(CF_TEXT, text));
    ASSERT_TRUE(CloseClipboard());
    // The single byte e9 becomes the two bytes c3 a9.
    std::string want = "-1.25 caf\xc3\xa9";
    EXPECT_EQ(paste("UTF8_STRING"), std::vector<uint8_t>(want.begin(), want.end()));
    EXPECT_EQ(paste("text/plain"), std::vector<uint8_t>(want.begin(), want.end()));
}

TEST_F(X11ClipboardTest, AnotherProgramTakingTheClipboardEmptiesOurs) {
    copy_picture(make_test_picture(8, 8));
    // The input is /dev/null, so xclip takes the clipboard with empty text. With -quiet it stays
    // in the foreground, where the kill below can reach it.
    pid_t xclip = spawn({"timeout", "10", "xclip", "-selection", "clipboard", "-i", "-quiet"}, display_name_);
    pump_until([&] { return !selection_->owns(); });
    EXPECT_FALSE(selection_->owns());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB)) << "the picture was freed";
    // Checked before TearDown empties the clipboard, so losing the selection must itself have
    // freed the picture and the palette.
    EXPECT_EQ(platform::live_objects(), baseline_);
    kill(xclip, SIGTERM);
    waitpid(xclip, nullptr, 0);
}

// Another program's text, as xclip offers it with the given target (or its
// own choice), comes as UTF-8; Latin-1 STRING is converted.
TEST_F(X11ClipboardTest, AnotherProgramsTextComesAsUtf8) {
    struct Case {
        const char* name;
        const char* target;  // nullptr: xclip's own
        std::string offered;
        std::optional<std::string> got;
    } cases[] = {
        {"xclip's own targets", nullptr, "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"UTF8_STRING", "UTF8_STRING", "-0.5", "-0.5"},
        {"text/plain;charset=utf-8", "text/plain;charset=utf-8", "1\xc3\xa9", "1\xc3\xa9"},
        {"STRING alone, Latin-1", "STRING", "caf\xe9", "caf\xc3\xa9"},
        {"malformed UTF-8 as it came", "UTF8_STRING", "1\xc0\xaf", "1\xc0\xaf"},
        {"no text target", "image/png", "\x89PNG", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char path[] = "/tmp/vorn-offer-XXXXXX";
        int fd = mkstemp(path);
        ASSERT_EQ(write(fd, c.offered.data(), c.offered.size()), ssize_t(c.offered.size()));
        close(fd);
        std::vector<std::string> argv{"timeout", "10", "xclip", "-quiet", "-selection", "clipboard", "-i", path};
        if (c.target) argv.insert(argv.end(), {"-t", c.target});
        pid_t xclip = spawn(argv, display_name_);
        // Without this wait the request could come before xclip owns anything, and the case
        // expecting no text would pass for the wrong reason.
        ASSERT_TRUE(owned_by_other());
        EXPECT_EQ(selection_->foreign_text(0, 5000), c.got);
        kill(xclip, SIGTERM);
        waitpid(xclip, nullptr, 0);
        unlink(path);
        // The next case's owned_by_other would otherwise be satisfied by this case's owner.
        ASSERT_TRUE(released_by_other());
    }
}

// The program's own selection on a second connection is the owner, with
// INCR from a threshold on: texts arrive whole or by INCR, and are cut at
// the cap either way.
TEST_F(X11ClipboardTest, AnotherProgramsTextByIncrAndCutAtTheCap) {
    constexpr size_t cap = platform::kMaxDesktopText;
    struct Case {
        const char* name;
        size_t size, incr_threshold;
    } cases[] = {
        {"whole", 1000, 0},
        {"by INCR", 1000, 64},
        {"whole, over the cap", cap + 5000, 0},
        {"by INCR, over the cap", cap * 2, 4096},
    };
    Display* other = XOpenDisplay(display_name_.c_str());
    ASSERT_NE(other, nullptr);
    // The asking selection first, so that the owning one takes the clipboard's notices.
    selection_.reset();
    auto asking = std::make_unique<platform::ClipboardSelection>(other);
    selection_ = std::make_unique<platform::ClipboardSelection>(display_);
    // Owner and asker share this thread, so the owner is pumped here or no answer would ever come.
    // The asker waits at most 10 ms at a time, so that the owner soon gets its next turn.
    auto wait = [&](int ms) {
        selection_->pump(0);
        asking->pump(std::min(ms, 10));
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selection_->set_incr_threshold(c.incr_threshold);
        std::string text;
        // Repeating digits give away a gap: 64 bytes lost or repeated would shift what follows by
        // 4 digits, and 4096 bytes by 6.
        for (size_t i = 0; i < c.size; ++i) text.push_back(char('0' + i % 10));
        copy_text(text);
        ASSERT_TRUE(selection_->owns());
        std::optional<std::string> got = asking->foreign_text(0, 5000, wait);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, text.substr(0, cap));
        EXPECT_EQ(selection_->foreign_text(0, 5000), std::nullopt) << "the owner's own text is on its clipboard";
    }
    // The selection must go before the connection it uses, in the same order as TearDown.
    asking.reset();
    XCloseDisplay(other);
}

// An owner that never answers costs the timeout and gives nothing; the next
// owner's text comes as if nothing had happened.
TEST_F(X11ClipboardTest, AStalledOwnerGivesNothingWithinTheTimeout) {
    Display* stalled = XOpenDisplay(display_name_.c_str());
    ASSERT_NE(stalled, nullptr);
    // Never mapped; it exists because a selection is owned by a window. Nothing reads this
    // connection's events, so requests to it stay unanswered.
    Window w = XCreateSimpleWindow(stalled, DefaultRootWindow(stalled), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(stalled, XInternAtom(stalled, "CLIPBOARD", False), w, CurrentTime);
    XSync(stalled, False);
    ASSERT_TRUE(owned_by_other());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(selection_->foreign_text(0, 300), std::nullopt);
    // Only this lower bound shows that a request was made and waited for, since having no owner
    // gives nothing as well.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << "it waited for the answer";
    // The owner goes away with its client, its request unanswered.
    XCloseDisplay(stalled);
    ASSERT_TRUE(released_by_other());
    EXPECT_EQ(selection_->foreign_text(0, 300), std::nullopt) << "no owner now";

    // printf adds no newline, so the text expected is exactly "42".
    pid_t xclip = spawn({"timeout", "10", "sh", "-c", "printf 42 | xclip -quiet -selection clipboard -i"}, display_name_);
    ASSERT_TRUE(owned_by_other());
    EXPECT_EQ(selection_->foreign_text(0, 5000), std::optional<std::string>("42"));
    kill(xclip, SIGTERM);
    waitpid(xclip, nullptr, 0);
}

// A clipboard manager that, asked to SAVE_TARGETS, fetches image/png.
void run_manager(std::string display_name, std::atomic<bool>* ready, std::vector<uint8_t>* saved) {
    // A connection of its own, as the manager runs on its own thread beside the test's selection.
    Display* d = XOpenDisplay(display_name.c_str());
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom manager = XInternAtom(d, "CLIPBOARD_MANAGER", False), save = XInternAtom(d, "SAVE_TARGETS", False);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False), png = XInternAtom(d, "image/png", False);
    Atom into = XInternAtom(d, "MANAGER_COPY", False);
    // The manager must own its selection at the server before ready is set, or the hand-over could
    // still find no manager.
    XSetSelectionOwner(d, manager, w, CurrentTime);
    XSync(d, False);
    *ready = true;
    auto next_event = [&](XEvent& e) {
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        // Xlib may already have read events into its queue, where poll on the socket would not see
        // them, so XPending comes first. The 5-second limit lets the thread end, and the test's
        // join return, if nothing arrives.
        while (!XPending(d))
            if (poll(&p, 1, 5000) <= 0) return false;
        XNextEvent(d, &e);
        return true;
    };
    XEvent e;
    while (next_event(e)) {
        if (e.type != SelectionRequest || e.xselectionrequest.target != save) continue;
        // Copied because the loop below reuses e, and the reply needs the request's fields.
        XSelectionRequestEvent request = e.xselectionrequest;
        // The test's selection must answer this while it is still waiting for the reply to
        // SAVE_TARGETS.
        XConvertSelection(d, clipboard, png, into, w, CurrentTime);
        while (next_event(e) && e.type != SelectionNotify) {
        }
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // The type is checked again because the wait may have timed out, and the property is not
        // `into` when the owner refused. The length is in 4-byte units, so up to 4 MB is read at
        // once; a transfer by INCR is not followed, and the picture must be small.
        if (e.type == SelectionNotify && e.xselection.property == into &&
            XGetWindowProperty(d, w, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after, &data) ==
                Success) {
            saved->assign(data, data + count);
            XFree(data);
        }
        XEvent reply{};
        // Returning the request's own property, not None, reports that the save succeeded.
        reply.xselection = XSelectionEvent{SelectionNotify, 0, True, d, request.requestor, request.selection,
                                           request.target, request.property, request.time};
        XSendEvent(d, request.requestor, False, NoEventMask, &reply);
        XSync(d, False);
        break;
    }
    XCloseDisplay(d);
}

TEST_F(X11ClipboardTest, AtExitTheDataGoesToTheClipboardManager) {
    HANDLE dib = make_test_picture(16, 9);
    PictureBytes pic = picture_bytes(dib);
    copy_picture(dib);
    EXPECT_FALSE(selection_->hand_over_to_manager(2000)) << "no manager runs yet";

    std::atomic<bool> ready{false};
    // Written by the manager's thread without a lock, so it may be read only after the join.
    std::vector<uint8_t> saved;
    std::thread manager(run_manager, display_name_, &ready, &saved);
    while (!ready) std::this_thread::yield();
    // Nothing else pumps here, so the hand-over itself has to serve the manager's request for
    // image/png.
    EXPECT_TRUE(selection_->hand_over_to_manager(2000));
    manager.join();
    expect_png_is_picture(saved, pic);
}

}  // namespace
