// Tulmerok: a face that follows the mouse through a city in an epidemic.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/demo_host.h"
#include "app/failed_start.h"
#include "app/recordings.h"
#include "app/records_keeper.h"
#include "app/sdl_host.h"
#include "app/settings_file.h"
#include "app/test_gamepad.h"
#include "draw/draw_cache.h"
#include "os/clock.h"
#include "os/files.h"
#include "os/messages.h"
#include "play/oyun.h"
#include "screens/screen_loop.h"

namespace {

using namespace tulmerok;

// The demo to play back, read and checked before any window opens; throws DemoError.
Demo read_demo_file(const std::string& path) {
  std::string why;
  const auto text = os::read_regular_file(path, kMaxDemoBytes, &why);
  if (!text)
    throw DemoError(os::formatted("--playback: cannot read '%s': %s", path.c_str(), why.c_str()));
  try {
    return read_demo(*text);
  } catch (const DemoError& e) {
    throw DemoError(os::formatted("--playback %s: %s", path.c_str(), e.what()));
  }
}

// The files --record and --screenshot name, looked at before the window opens: a FIFO, a
// device, a directory or a link there is refused (it could hold the game still or send its
// write elsewhere), and so are the player's save and settings as --record's file. Throws
// DemoError.
void check_outputs(const CommandLine& options) {
  std::vector<std::string> names;
  if (options.record) names.push_back(*options.record);
  for (const auto& [frame, name] : options.pictures) names.push_back(name);
  for (const std::string& name : names)
    if (const std::string why = os::unfit_output(name); !why.empty())
      throw DemoError(os::formatted("cannot write '%s': %s", name.c_str(), why.c_str()));
  if (!options.record) return;
  for (const std::string& kept : {std::string("save.txt"), settings_path(os::config_directory())})
    if (os::same_file(*options.record, kept))
      throw DemoError(os::formatted("--record would overwrite %s", kept.c_str()));
}

// A recording named `path`, kept in the recordings folder, is removed when its write fails:
// what a full disk leaves of it is no game.
struct RecordingFile {
  std::FILE* file = nullptr;
  std::string path;
  bool kept = false; // one of the kept recordings, not --record's
};

// The files this game is recorded into: the kept recordings unless --no-record, and --record's.
std::vector<RecordingFile> recording_files(const CommandLine& options) {
  std::vector<RecordingFile> out;
  if (!options.no_record) {
    const std::string dir = recordings_directory();
    if (!dir.empty()) {
      std::string path;
      if (std::FILE* f = new_recording(dir, &path))
        out.push_back({f, path, true});
      else
        std::fprintf(
            stderr, "tulmerok: %s\n",
            os::formatted("not recording: cannot write a demo in %s", dir.c_str()).c_str());
    }
  }
  if (options.record) {
    // A file of the game's own, renamed into place: never written through a link.
    std::FILE* f = os::open_replacing_file(*options.record);
    if (f == nullptr) {
      for (const RecordingFile& g : out) std::fclose(g.file);
      throw DemoError(os::formatted("cannot write the demo '%s'", options.record->c_str()));
    }
    out.push_back({f, *options.record, false});
  }
  return out;
}

// The player's language once the command line is read: --lang, else the remembered one,
// else the system's, which is in use already.
void use_chosen_language(const CommandLine& options, const std::string& catalogues) {
  if (options.language) {
    os::use_language(*options.language, catalogues);
  } else if (const std::string chosen = settings_language(os::config_directory());
             !chosen.empty()) {
    os::use_language(chosen, catalogues);
  }
}

// The folder save.txt lives in becomes the working directory (os::enter_save_directory);
// the files the command line names are still found from where the game was started.
void enter_save_folder(CommandLine& options) {
  const std::string started = os::working_directory();
  const std::string warning = os::enter_save_directory();
  if (!warning.empty()) std::fprintf(stderr, "tulmerok: %s\n", warning.c_str());
  if (os::working_directory() == started) return;
  const auto from_start = [&](std::string& name) {
    const auto utf8 = [](const std::string& n) {
      return std::filesystem::path(std::u8string(n.begin(), n.end()));
    };
    const std::filesystem::path p = utf8(name);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return;
    const std::u8string whole = (utf8(started) / p).u8string();
    name.assign(whole.begin(), whole.end());
  };
  if (options.record) from_start(*options.record);
  if (options.playback) from_start(*options.playback);
  if (options.verify) from_start(*options.verify);
  for (auto& [frame, file] : options.pictures) from_start(file);
}

// The screens on the SDL host, through the recording or playback host the command line asks
// for; gives the program's exit status.
int run_game(const CommandLine& options) {
  std::optional<Demo> demo;
  if (options.playback) demo = read_demo_file(*options.playback);
  Resources res;
  // For the end-to-end tests: the play screen's frame counter after each frame, and the
  // clock's seconds then, on standard error, so that a test sees frames of play come and stop.
  if (const char* v = std::getenv("TULMEROK_TEST_FRAME_LINES"); v != nullptr && v[0] == '1')
    res.after_frame = [](const Oyun& o) {
      std::fprintf(stderr, "frame %lld %.6f\n", static_cast<long long>(o.t), os::clock_now());
    };
  check_outputs(options);
  SdlHost host(res, options);
  // For the end-to-end tests: a virtual gamepad that the test steers through a file.
  std::unique_ptr<TestGamepad> pad;
  if (const char* f = std::getenv("TULMEROK_TEST_GAMEPAD"); f != nullptr && f[0] != '\0') {
    pad = std::make_unique<TestGamepad>(f);
    host.before_events = [&pad] { pad->follow(); };
  }
  std::vector<RecordingFile> files;
  if (!demo) files = recording_files(options);
  std::string kept;
  for (const RecordingFile& f : files)
    if (f.kept) kept = f.path;
  RecordsKeeper keeper(os::state_directory(), host.pen().game_sizes(), !demo);
  res.records = &keeper.records();
  // An output asked for on the command line that was not written whole ends the game with
  // status 1, after its line.
  bool output_failed = false;
  std::unique_ptr<PassThroughHost> h;
  RecordingHost* recording = nullptr;
  if (demo) {
    check_demo_matches(*demo, TULMEROK_VERSION, host.pen().game_sizes());
    h = std::make_unique<PlaybackHost>(host, res, std::move(*demo), options.speed,
                                       options.speed_given);
  } else if (!files.empty()) {
    std::vector<std::FILE*> streams;
    streams.reserve(files.size());
    for (const RecordingFile& f : files) streams.push_back(f.file);
    const auto failed = [&files, &output_failed](std::size_t n) {
      const RecordingFile& f = files[n];
      if (f.kept) {
        std::remove(f.path.c_str());
        return;
      }
      std::fprintf(stderr, "tulmerok: %s\n",
                   os::formatted("cannot write the demo '%s'", f.path.c_str()).c_str());
      output_failed = true;
    };
    auto r = std::make_unique<RecordingHost>(host, res, std::move(streams), failed);
    recording = r.get();
    h = std::move(r);
    // Only the kept recording proves records: the game names it and nobody else writes it.
    keeper.follow_recording(kept);
  } else {
    h = std::make_unique<PassThroughHost>(host);
  }
  h->pictures = options.pictures;
  h->write_picture = [&host, &output_failed](const std::string& png) {
    std::string why;
    if (host.write_shown(png, &why)) return;
    std::fprintf(stderr, "tulmerok: %s\n",
                 os::formatted("cannot write '%s': %s", png.c_str(), why.c_str()).c_str());
    output_failed = true;
  };
  int status = run_screens(*h, res, GirisEkrani{}, [&](Ekran& e) {
    h->screen_begins(e);
    // A game is won or lost: its records, once the recording holds its result.
    if (recording != nullptr && std::holds_alternative<NeticeEkrani>(e)) {
      recording->flush();
      keeper.count_ended_games();
    }
  });
  h->game_ended();
  keeper.count_ended_games();
  for (const auto& [frame, png] : h->pictures) {
    std::fprintf(stderr, "tulmerok: %s\n",
                 os::formatted("frame %lld never came: '%s' not written",
                               static_cast<long long>(frame), png.c_str())
                     .c_str());
    output_failed = true;
  }
  h.reset(); // the recordings closed, and told of
  if (output_failed && status == 0) status = 1;
  return status;
}

} // namespace

int main(int argc, char** argv) {
  // The event lines go to whoever reads standard output; a reader that leaves must not
  // end the game (the write fails instead, and the lines stop).
  os::ignore_broken_pipes();
  // The system's language from the first line the game prints on; the player's choice once
  // the command line is read.
  const std::string catalogues = os::catalogue_directory();
  os::use_language(os::first_spoken(os::system_languages()), catalogues);
  CommandLine options;
  try {
    options = parse_command_line(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const CommandLineError& e) {
    show_answer(std::string("tulmerok: ") + e.what() + "\n", true);
    return 2;
  }
  if (options.help || options.version) {
    use_chosen_language(options, catalogues);
    show_answer(options.help ? usage() : "tulmerok " TULMEROK_VERSION "\n", false);
    return 0;
  }
  use_chosen_language(options, catalogues);
  if (options.verify) return verify_recording(*options.verify);
  end_on_signals();
  try {
    enter_save_folder(options);
    return run_game(options);
  } catch (const EndSignalled&) {
    return 0; // SIGTERM or SIGINT: the game ended as the player's system asked
  } catch (const DemoError& e) {
    show_answer(std::string("tulmerok: ") + e.what() + "\n", true);
    return 2;
  } catch (const AssetError& e) {
    std::fprintf(stderr, "tulmerok: %s\n", e.what());
    show_failed_start(os::formatted(
        "Tulmerok cannot start: %s. Unzip its folder again, or run its installer again.",
        e.what()));
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tulmerok: %s\n", e.what());
    show_failed_start(os::formatted("Tulmerok cannot start: %s.", e.what()));
    return 1;
  }
}
