// The replacement helper on the files users really give it: devices, FIFOs
// and sockets, symbolic links, hard links, special mode bits, other owners,
// the longest names, and saves killed at any moment.
#include "engine/replacement_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr char kNew[] = "the new content";

bool save(const std::string& path, const std::string& bytes) {
    ReplacementFile file;
    return file.open(path) && file.write(bytes.data(), bytes.size()) && file.commit();
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// Whatever can be read from fd without waiting.
std::string drain(int fd) {
    std::string bytes;
    char block[4096];
    ssize_t got;
    while ((got = ::read(fd, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(got));
    return bytes;
}

class ReplacementFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("replacement-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        replacement_file_testing::useNamedTemporaryFiles(false);
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::set<std::string> contents(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::set<std::string> contents() const { return contents(dir_); }

    fs::path dir_;
};

// Each node is written as it is: no temporary file, no rename. The reading
// ends are opened before the save and read after it, so that a helper that
// replaced the node would show as missing bytes, not as a test that hangs.
TEST_F(ReplacementFileTest, DevicesFifosAndSocketsAreWrittenAsTheyAre) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);

    const std::string socketPath = path("socket");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    struct Case {
        std::string node;
        std::function<std::string()> received;  // none for the device, which keeps nothing
    };
    std::vector<Case> cases = {
        {fifo, [&] { return drain(fifoReader); }},
        {socketPath,
         [&] {
             const int connection = ::accept(listener, nullptr, nullptr);
             if (connection < 0) return std::string("no connection");
             std::string bytes = drain(connection);
             ::close(connection);
             return bytes;
         }},
    };
    // A node like /dev/null, made here so that nothing outside the test
    // folder is at stake; only root may make one, and only where the file
    // system lets devices be opened.
    std::set<std::string> made = {"fifo", "socket"};
    const std::string device = path("null");
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        made.insert("null");
        const int opened = ::open(device.c_str(), O_WRONLY);
        if (opened >= 0) cases.push_back({device, nullptr});
        ::close(opened);
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const struct stat before = statOf(c.node);
        EXPECT_TRUE(save(c.node, kNew));
        const struct stat after = statOf(c.node);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (c.received) {
            EXPECT_EQ(c.received(), kNew);
        }
    }
    EXPECT_EQ(contents(), made);
    ::close(fifoReader);
    ::close(listener);
}

// The link is kept and the file it leads to replaced; a link that leads
// nowhere is refused rather than replaced by a file of its own.
TEST_F(ReplacementFileTest, SymbolicLinksStayLinksAndTheirTargetsGetTheNewBytes) {
    fs::create_directories(dir_ / "elsewhere");
    write("elsewhere/picture.bmp", "old");
    fs::create_symlink("elsewhere/picture.bmp", dir_ / "near");
    fs::create_symlink(dir_ / "elsewhere" / "picture.bmp", dir_ / "far");
    fs::create_symlink("nothing-here.bmp", dir_ / "dangling");

    for (const char* link : {"near", "far"}) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(save(path(link), kNew + std::string(link)));
        EXPECT_TRUE(fs::is_symlink(dir_ / link));
        EXPECT_EQ(slurp(path("elsewhere/picture.bmp")), kNew + std::string(link));
    }
    EXPECT_FALSE(save(path("dangling"), kNew));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling"));
    EXPECT_EQ(contents(), (std::set<std::string>{"near", "far", "dangling", "elsewhere"}));
    EXPECT_EQ(contents(dir_ / "elsewhere"), std::set<std::string>{"picture.bmp"});
}

// With protected_symlinks, a link of someone else's in a sticky folder that
// anyone may write is not followed, not even by root: the save is refused
// as writing through the link would be.
TEST_F(ReplacementFileTest, ALinkTheKernelWouldNotFollowIsRefused) {
    if (slurp("/proc/sys/fs/protected_symlinks").rfind('1', 0) != 0)
        GTEST_SKIP() << "fs.protected_symlinks is off on this machine";
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a link owned by another user";
    const std::string target = write("target.bmp", "old");
    fs::create_directories(dir_ / "shared");
    ::chmod((dir_ / "shared").c_str(), 01777);
    const std::string link = (dir_ / "shared" / "link").string();
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNogroup), 0);
    EXPECT_FALSE(save(link, kNew));
    EXPECT_EQ(slurp(target), "old");
    EXPECT_TRUE(fs::is_symlink(link));
}

// With either kind of temporary file.
class EveryTemporaryKind : public ReplacementFileTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ReplacementFileTest::SetUp();
        replacement_file_testing::useNamedTemporaryFiles(GetParam());
    }
};

TEST_P(EveryTemporaryKind, AReplacedFileKeepsItsModeAndOwnerButNoSpecialBits) {
    struct Case {
        mode_t before, after;
    };
    const Case cases[] = {
        {0640, 0640},
        {0604, 0604},
        {04755, 0755},  // set-user-ID
        {02775, 0775},  // set-group-ID
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.before);
        const std::string file = write("file.bmp", "old");
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        if (root) {
            ASSERT_EQ(::chown(file.c_str(), kNobody, kNogroup), 0);
        }
        ASSERT_TRUE(save(file, kNew));
        const struct stat after = statOf(file);
        EXPECT_EQ(after.st_mode & 07777, c.after);
        if (root) {
            EXPECT_EQ(after.st_uid, kNobody);
            EXPECT_EQ(after.st_gid, kNogroup);
        }
        EXPECT_EQ(slurp(file), kNew);
        EXPECT_EQ(contents(), std::set<std::string>{"file.bmp"});
    }
}

// A named temporary file can be seen while it is written: no one but the
// owner may read a private file's new content before it takes its place.
TEST_P(EveryTemporaryKind, WhileItIsWrittenTheNewContentIsTheOwnersAlone) {
    const std::string file = write("private.txt", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ReplacementFile replacement;
    ASSERT_TRUE(replacement.open(file));
    ASSERT_TRUE(replacement.write(kNew, sizeof kNew - 1));
    ASSERT_EQ(std::fflush(replacement.stream()), 0);
    for (const std::string& name : contents()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(statOf(path(name)).st_mode & 077, 0u);
    }
    EXPECT_EQ(contents().size(), GetParam() ? 2u : 1u);
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(statOf(file).st_mode & 07777, 0600u);
}

TEST_P(EveryTemporaryKind, ANewFileGetsEverythingTheUmaskAllows) {
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        const mode_t previous = ::umask(mask);
        const bool saved = save(path("new.bmp"), kNew);
        ::umask(previous);
        ASSERT_TRUE(saved);
        EXPECT_EQ(statOf(path("new.bmp")).st_mode & 07777, 0666 & ~mask);
        EXPECT_EQ(contents(), std::set<std::string>{"new.bmp"});
        fs::remove(path("new.bmp"));
    }
}

// Every name sees the new content: the file is written in place, once the
// content is complete.
TEST_P(EveryTemporaryKind, AFileWithSeveralLinksIsRewrittenInPlace) {
    const std::string file = write("a.bmp", std::string(10000, 'o'));
    ASSERT_EQ(::link(file.c_str(), path("b.bmp").c_str()), 0);
    ASSERT_EQ(::chmod(file.c_str(), 04750), 0);
    const ino_t inode = statOf(file).st_ino;
    ASSERT_TRUE(save(path("b.bmp"), kNew));
    for (const char* name : {"a.bmp", "b.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(slurp(path(name)), kNew);
        EXPECT_EQ(statOf(path(name)).st_ino, inode);
        EXPECT_EQ(statOf(path(name)).st_mode & 07777, 0750u);
    }
    EXPECT_EQ(statOf(file).st_nlink, 2u);
    EXPECT_EQ(contents(), (std::set<std::string>{"a.bmp", "b.bmp"}));
}

// The temporary name is short whatever the target's name: a name of 255
// bytes, the most a folder takes, can be made and replaced.
TEST_P(EveryTemporaryKind, TheLongestNameAFolderTakesCanBeSaved) {
    const std::string name = std::string(251, 'n') + ".bmp";
    ASSERT_TRUE(save(path(name), "first"));
    ASSERT_TRUE(save(path(name), kNew));
    EXPECT_EQ(slurp(path(name)), kNew);
    EXPECT_EQ(contents(), std::set<std::string>{name});
}

TEST_P(EveryTemporaryKind, ASaveDroppedBeforeItsCommitLeavesTheOldFileAlone) {
    const std::string file = write("file.bmp", "old");
    for (const std::string& target : {file, path("new.bmp")}) {
        ReplacementFile dropped;
        ASSERT_TRUE(dropped.open(target));
        ASSERT_TRUE(dropped.write(kNew, sizeof kNew - 1));
    }
    EXPECT_EQ(slurp(file), "old");
    EXPECT_EQ(contents(), std::set<std::string>{"file.bmp"});
}

// Two processes seeding the same file: the first one's content stays, and
// the later one learns that the name was taken, before or after it wrote.
TEST_P(EveryTemporaryKind, ACreatedFileNeverOverwritesOneThatAppeared) {
    const std::string file = path("vexolw.cfg");
    ReplacementFile late;
    ASSERT_TRUE(late.create(file));
    ASSERT_TRUE(late.write(kNew, sizeof kNew - 1));
    write("vexolw.cfg", "first");
    EXPECT_FALSE(late.commit());
    EXPECT_EQ(errno, EEXIST);
    ReplacementFile again;
    EXPECT_FALSE(again.create(file));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(slurp(file), "first");
    EXPECT_EQ(contents(), std::set<std::string>{"vexolw.cfg"});

    ReplacementFile fresh;
    ASSERT_TRUE(fresh.create(path("new.cfg")));
    ASSERT_TRUE(fresh.write(kNew, sizeof kNew - 1));
    ASSERT_TRUE(fresh.commit());
    EXPECT_EQ(slurp(path("new.cfg")), kNew);
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndNamed, EveryTemporaryKind, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

// A user who may write the file but is not in its group: the new file's
// group is the user's own, which gets no more than everyone else had.
// Needs root to set up the user, in a child so that the test keeps its
// rights.
TEST_F(ReplacementFileTest, AGroupThatCannotBeKeptGainsNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can act as another user here";
    ::chown(dir_.c_str(), kNobody, kNogroup);
    const std::string file = write("file.bmp", "old");
    ASSERT_EQ(::chown(file.c_str(), kNobody, 0), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool asNobody =
            ::setgroups(0, nullptr) == 0 && ::setgid(kNogroup) == 0 && ::setuid(kNobody) == 0;
        ::_exit(asNobody && save(file, kNew) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const struct stat after = statOf(file);
    EXPECT_EQ(slurp(file), kNew);
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNogroup);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
}

// --- Killed saves --------------------------------------------------------------

constexpr int kPieces = 8;
const std::string kPiece(4096, 'n');

// The child saves kPieces pieces into target. At each step (opened, then
// after every piece) it tells the parent and waits for its go, so that the
// parent can kill it right there; after the last go it commits.
[[noreturn]] void saveStepByStep(const std::string& target, bool named, int tell, int wait) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
    replacement_file_testing::useNamedTemporaryFiles(named);
    ReplacementFile file;
    bool ok = file.open(target);
    for (int step = 0; step <= kPieces && ok; ++step) {
        char go = 0;
        if (::write(tell, "s", 1) != 1 || ::read(wait, &go, 1) != 1) ::_exit(2);
        if (step < kPieces) ok = file.write(kPiece.data(), kPiece.size());
    }
    ::_exit(ok && file.commit() ? 0 : 1);
}

struct KilledSave {
    bool named;      // a named temporary file, as without O_TMPFILE
    bool replacing;  // an old file is there
    int signal;
    int step;  // the step the child is killed at; kPieces + 1: while it commits
};

// A named temporary file is left by SIGKILL, which nothing can catch; so
// SIGKILL goes only to saves with unnamed files. It is sent only while the
// child waits: a replacement's unnamed file needs a name of its own for the
// moment between link and rename, which SIGKILL could also hit.
KilledSave randomKilledSave(std::mt19937& random) {
    static constexpr int kCaught[] = {SIGTERM, SIGHUP, SIGINT};
    KilledSave save;
    save.named = random() % 2 == 0;
    save.replacing = random() % 4 != 0;
    const bool kill = !save.named && random() % 3 == 0;
    save.signal = kill ? SIGKILL : kCaught[random() % 3];
    save.step = static_cast<int>(random() % (kill ? kPieces + 1 : kPieces + 2));
    return save;
}

TEST_F(ReplacementFileTest, SavesKilledAtRandomPointsLeaveTheOldOrTheNewFileAndNothingElse) {
    const std::string old(3000, 'o');
    std::string complete;
    for (int i = 0; i < kPieces; ++i) complete += kPiece;
    const std::string target = path("picture.bmp");
    std::mt19937 random(1989);
    for (int run = 0; run < 50; ++run) {
        const KilledSave s = randomKilledSave(random);
        SCOPED_TRACE(testing::Message()
                     << "run " << run << ": named " << s.named << ", replacing " << s.replacing
                     << ", signal " << s.signal << ", step " << s.step);
        fs::remove(target);
        if (s.replacing) write("picture.bmp", old);
        int tell[2], wait[2];
        ASSERT_EQ(::pipe(tell), 0);
        ASSERT_EQ(::pipe(wait), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveStepByStep(target, s.named, tell[1], wait[0]);
        ::close(tell[1]);
        ::close(wait[0]);
        // Let the child through every step before the chosen one; while it
        // commits it is killed wherever it is.
        const int lastStep = std::min(s.step, kPieces);
        bool told = true;
        for (int step = 0; step <= lastStep && told; ++step) {
            char byte;
            told = ::read(tell[0], &byte, 1) == 1;
            if (step < s.step) told = told && ::write(wait[1], "g", 1) == 1;
        }
        ::kill(child, s.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(tell[0]);
        ::close(wait[1]);
        ASSERT_TRUE(told) << "the child stopped on its own";

        const bool mayBeDone = s.step > kPieces;
        if (WIFEXITED(status)) {
            EXPECT_TRUE(mayBeDone);
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        const std::set<std::string> names = contents();
        if (names.empty()) {
            EXPECT_FALSE(s.replacing);
            continue;
        }
        ASSERT_EQ(names, std::set<std::string>{"picture.bmp"});
        const std::string now = slurp(target);
        if (now == old) {
            EXPECT_TRUE(s.replacing);
        } else if (now == complete) {
            EXPECT_TRUE(mayBeDone);
        } else {
            ADD_FAILURE() << "the file holds " << now.size() << " bytes of neither";
        }
    }
}

}  // namespace
