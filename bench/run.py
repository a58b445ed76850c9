#!/usr/bin/env python3
"""Runs the app and the bare window side by side in one throw-away desktop, then their Windows
builds under Wine, and prints the figure table. Started by scripts/bench inside a session bus
with its own keyring; standard library only."""

import argparse
import contextlib
import json
import os
import re
import select
import shutil
import signal
import socket
import ssl
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

API_PORT = 18443
ECHO_PORT = 18444  # the app's echo URLs point here; a relay to the service, or a silent peer
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The theme change before start-up was made faster (median of 40 changes, twice): it may not slow.
THEME_CHANGE_BEFORE_MS = 52


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)


def tail(output):
    """The end of what a program wrote to a temporary file."""
    output.seek(0)
    return output.read().decode(errors="replace")[-2000:]


def end(process):
    """Stops a program, politely first, and waits until it has gone."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class EchoRelay:
    """Forwards the address-echo port to the service, or accepts and never answers."""

    def __init__(self):
        self.silent = False
        self.listener = socket.create_server(("127.0.0.1", ECHO_PORT), reuse_port=False)
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            client, _ = self.listener.accept()
            if self.silent:
                threading.Thread(target=self._hold, args=(client,), daemon=True).start()
                continue
            upstream = socket.create_connection(("127.0.0.1", API_PORT))
            for a, b in ((client, upstream), (upstream, client)):
                threading.Thread(target=self._pipe, args=(a, b), daemon=True).start()

    @staticmethod
    def _hold(client):
        while client.recv(4096):
            pass

    @staticmethod
    def _pipe(source, target):
        try:
            while data := source.recv(65536):
                target.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, target):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


class Desktop:
    def __init__(self):
        self.start()

    def start(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        # Read up to the newline: the server ends itself if it cannot write all of it.
        with os.fdopen(read_end) as display_number:
            number = display_number.readline().strip()
        self.display = ":" + number
        # The number is written as the server starts; wait until it takes connections.
        for _ in range(100):
            try:
                with socket.socket(socket.AF_UNIX) as probe:
                    probe.connect(f"/tmp/.X11-unix/X{number}")
                    break
            except OSError:
                time.sleep(0.05)
        else:
            raise RuntimeError("the virtual screen did not start")

    def ensure_running(self):
        if self.xvfb.poll() is not None:
            log(f"the virtual screen {self.display} ended ({self.xvfb.returncode}); starting another")
            self.start()

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()


class Run:
    """One program under the probe; marks are read from the probe's file."""

    def __init__(self, command, desktop, probe, scenario, extra_env=None):
        self.out = tempfile.NamedTemporaryFile(prefix="bench-marks-", delete=False)
        self.errors = tempfile.TemporaryFile()
        env = dict(os.environ, DISPLAY=desktop.display, QT_QPA_PLATFORM="xcb", LD_PRELOAD=probe,
                   BENCH_PROBE_OUT=self.out.name, BENCH_PROBE_SCENARIO=scenario, **(extra_env or {}))
        self.started = time.monotonic_ns()
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)

    def lines(self):
        with open(self.out.name) as marks:
            return [line.split() for line in marks if line.strip()]

    def wait_for(self, name, timeout=90):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for fields in self.lines():
                if fields[0] == name:
                    return fields[1:]
            if self.process.poll() is not None:
                break
            time.sleep(0.005)
        reached = " ".join(fields[0] for fields in self.lines())
        raise RuntimeError(f"no '{name}' mark from {self.process.args[0]} (it marked: {reached}); "
                           f"it said:\n{tail(self.errors)}")

    def ms_since_start(self, name, timeout=90):
        return (int(self.wait_for(name, timeout)[0]) - self.started) / 1e6

    def memory(self):
        values = {}
        with open(f"/proc/{self.process.pid}/smaps_rollup") as rollup:
            for row in rollup:
                key, _, rest = row.partition(":")
                if key in ("Rss", "Pss"):
                    values[key] = int(rest.split()[0]) / 1024
        return values

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS

    def cpu_percent(self, seconds):
        before = self.cpu_seconds()
        time.sleep(seconds)
        return 100 * (self.cpu_seconds() - before) / seconds

    def say(self, text):
        self.process.stdin.write(text.encode() + b"\n")
        self.process.stdin.flush()

    def stop(self):
        # Stopped while signed in, the app keeps its session, and the next run opens on home
        # instead of the sign-in screen: a run that signed in is let sign out first.
        marks = [fields[0] for fields in self.lines()]
        if "home-ready" in marks and "signed-out" not in marks:
            try:
                self.wait_for("signed-out", timeout=30)
            except RuntimeError as failure:
                log(failure)
        end(self.process)
        os.unlink(self.out.name)


class Service:
    def __init__(self, binary, data_dir):
        os.makedirs(data_dir, mode=0o700, exist_ok=True)
        self.log = open(os.path.join(data_dir, "..", "server.log"), "w+")
        self.process = subprocess.Popen([binary, "--data-dir", data_dir, "--port", str(API_PORT)],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.ca = os.path.join(data_dir, "tls", "ca.crt")
        for _ in range(200):
            if "listening on" in open(self.log.name).read():
                break
            time.sleep(0.05)
        else:
            raise RuntimeError("the account service did not start")
        self.tls = ssl.create_default_context(cafile=self.ca)

    def request(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else (b"" if method == "POST" else None)
        request = urllib.request.Request(f"https://localhost:{API_PORT}{path}", data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, context=self.tls) as reply:
            return reply.read()

    def create_account(self, email, password):
        self.request("POST", "/auth/register", {"email": email, "full_name": "Bench Mark", "password": password,
                                                "device_data": {"platform": "linux"}, "ip_address": "127.0.0.1"})
        pattern = re.compile(r"\[outbox\] confirm-email for " + re.escape(email) + r": (\S+)")
        for _ in range(100):
            if found := pattern.search(open(self.log.name).read()):
                path = re.sub(r"^https://[^/]+", "", found.group(1))
                self.request("GET", path)
                return
            time.sleep(0.05)
        raise RuntimeError("no confirmation link")

    def stop(self):
        self.process.terminate()
        self.process.wait()


def curl_echo_round_trip(ca):
    """The address lookup the app makes before its sign-in screen, as curl makes it: a new
    connection to the echo service and one request."""
    seconds = subprocess.run(["curl", "-s", "-o", "/dev/null", "--cacert", ca, "-w", "%{time_total}",
                              f"https://localhost:{ECHO_PORT}/ip-echo/json?format=json"],
                             capture_output=True, text=True, check=True).stdout
    return 1000 * float(seconds)


def curl_round_trip(ca, email, password):
    """The client's two sign-in requests over one connection: the sign-in and the user fetch."""
    base = f"https://localhost:{API_PORT}"
    device = {"platform": "linux", "model": "bench", "os_version": "Linux", "app_version": "1.0.0+1",
              "device_id": "0" * 32}
    login = json.dumps({"email": email, "password": password, "device_data": device, "ip_address": "127.0.0.1"})
    first = subprocess.run(["curl", "-s", "--cacert", ca, "-H", "Content-Type: application/json", "-d", login,
                            "-w", "\n%{time_total}", f"{base}/auth/login"], capture_output=True, text=True,
                           check=True).stdout.rsplit("\n", 1)
    token = json.loads(first[0])["access_token"]
    # Both transfers in one curl process, so the second reuses the first one's connection.
    both = subprocess.run(["curl", "-s", "-o", "/dev/null", "--cacert", ca, "-H", "Content-Type: application/json",
                           "-d", login, "-w", "%{time_total}\n", f"{base}/auth/login", "--next", "-s", "-o",
                           "/dev/null", "--cacert", ca, "-H", f"Authorization: Bearer {token}", "-w",
                           "%{time_total}\n", f"{base}/auth/autologin"], capture_output=True, text=True,
                          check=True).stdout.split()
    return 1000 * sum(float(t) for t in both)


@contextlib.contextmanager
def running(process):
    """Ends the program when the block is left, however it is left."""
    try:
        yield process
    finally:
        end(process)


class WineSession:
    """A throw-away Wine prefix that draws on the given screen."""

    def __init__(self, display):
        self.display = display
        self.prefix = tempfile.mkdtemp(prefix="bench-wine-")
        # Wine hands the Unix environment to Windows programs: the Linux runs' Qt settings stay out.
        self.env = {key: value for key, value in os.environ.items() if not key.startswith("QT_")}
        # No Mono or Gecko installers at boot, and no Wine debug channels writing during runs.
        self.env.update(DISPLAY=display, WINEPREFIX=self.prefix, WINEDLLOVERRIDES="mscoree,mshtml=",
                        WINEDEBUG="-all")
        self.anchor = None

    def boot(self):
        # Done once before the first timed run, so that a run times the program's start and not
        # Wine's: creating and booting a prefix takes tens of seconds, and a server that is not
        # kept up ends after the last program and starts again with the next.
        self._run("wineboot", "--init")
        self._run("wineserver", "--wait")
        self._run("wineserver", "--persistent")
        # Wine's desktop process ends with the last program of a session and starts again with the
        # next window, 0.4 s a run on the machine this was written on. A Windows program idling
        # through the bench keeps it up, as the shell is always up on Windows: cmd waits on its input.
        self.anchor = subprocess.Popen(["wine", "cmd"], env=self.env, stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _run(self, *command):
        # Not a pipe: the server and the processes a boot starts outlive the command and keep
        # what it was given open.
        with tempfile.TemporaryFile() as errors:
            code = subprocess.run(command, env=self.env, stdout=subprocess.DEVNULL, stderr=errors).returncode
            if code:
                raise RuntimeError(f"{' '.join(command)} ended with {code}:\n{tail(errors)}")

    def launch(self, executable, errors):
        return subprocess.Popen(["wine", os.path.abspath(executable)], env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=errors)

    def close(self):
        if self.anchor:
            self.anchor.stdin.close()
        subprocess.run(["wineserver", "--kill"], env=self.env, stderr=subprocess.DEVNULL)
        if self.anchor:
            self.anchor.wait()
        shutil.rmtree(self.prefix)


def first_window_ms(wine, watcher, executable, title, timeout=90):
    """From the launch of a Windows program under Wine until its top-level window titled so is
    mapped on the screen, as the X server tells the watcher; Wine's windows are X windows."""
    watcher_env = dict(os.environ, DISPLAY=wine.display)
    with (running(subprocess.Popen([watcher, title], env=watcher_env, stdout=subprocess.PIPE, text=True)) as watch,
          tempfile.TemporaryFile() as errors):
        if watch.stdout.readline() != "ready\n":
            raise RuntimeError(f"{watcher} could not watch the screen {wine.display}")
        started = time.monotonic_ns()
        with running(wine.launch(executable, errors)) as program:
            deadline = time.monotonic() + timeout
            while not select.select([watch.stdout], [], [], 0.1)[0]:
                if program.poll() is not None:
                    raise RuntimeError(f"{executable} ended ({program.returncode}) under Wine before a window "
                                       f"'{title}'; it said:\n{tail(errors)}")
                if time.monotonic() > deadline:
                    raise RuntimeError(f"no window '{title}' from {executable} under Wine within {timeout} s")
            mapped = watch.stdout.readline()
    if not mapped:
        raise RuntimeError(f"{watcher} ended before a window '{title}' was mapped")
    return (int(mapped) - started) / 1e6


def wine_start_medians(app, bare, watcher, runs, display):
    """Median times to the first window of the Windows app and bare window under Wine, in
    alternating runs; app and bare are (executable, title of the first window) pairs."""
    wine = WineSession(display)
    try:
        wine.boot()
        # Each once untimed: the session's first window starts Wine's desktop process, and the
        # programs' files come into the page cache.
        for program in (app, bare):
            first_window_ms(wine, watcher, *program)
        app_ms, bare_ms = [], []
        for index in range(runs):
            log(f"start under Wine {index + 1}/{runs}")
            app_ms.append(first_window_ms(wine, watcher, *app))
            bare_ms.append(first_window_ms(wine, watcher, *bare))
        return median(app_ms), median(bare_ms)
    finally:
        wine.close()


def wine_unavailable(args):
    """Why the row under Wine cannot be measured, or None."""
    if not shutil.which("wine"):
        return "wine is not installed (scripts/setup installs it)"
    needed = ((args.wine_app, "--wine-app",
               "cmake --preset windows && cmake --build --preset windows --target obralin"),
              (args.wine_bare, "--wine-bare", "scripts/bench builds it with the Windows Qt of scripts/setup"),
              (args.window_watch, "--window-watch", "scripts/bench builds it"))
    for path, option, how in needed:
        if not path:
            return f"no {option} given"
        if not os.path.isfile(path):
            return f"{path} missing ({how})"
    return None


def row_text(name, row):
    app_value, bare_value, goal, unit, kind = row
    if kind == "absolute":
        bare_text = f"{bare_value:.2f} {unit}" if bare_value == bare_value else "-"
        goal_text = f"{'=' if goal == 0 else '<'} {goal} {unit}"
        return f"| {name} | {app_value:.2f} {unit} | {bare_text} | - | {goal_text} |"
    label = "curl " if kind == "curl" else ""
    ratio = app_value / bare_value if bare_value else float("inf")
    return f"| {name} | {app_value:.1f} {unit} | {label}{bare_value:.1f} {unit} | {ratio:.2f}x | <= {goal}x |"


def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--app", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--silent-runs", type=int, default=None,
                        help="runs against the silent echo service (default: --runs)")
    parser.add_argument("--rounds", type=int, default=1000, help="home <-> profile rounds; 0 skips them")
    parser.add_argument("--theme-rounds", type=int, default=10, help="dark <-> light rounds on the profile")
    parser.add_argument("--idle-seconds", type=float, default=15)
    parser.add_argument("--navigation-timeout", type=float, default=600,
                        help="seconds the navigation rounds may take")
    parser.add_argument("--wine-app", help="the Windows build of the app, started under Wine")
    parser.add_argument("--wine-bare", help="the bare window built for Windows")
    parser.add_argument("--window-watch", help="the watcher of bench/ that times a window's mapping")
    parser.add_argument("--wine-runs", type=int, default=None,
                        help="runs of the Windows programs under Wine (default: --runs)")
    parser.add_argument("--no-wine", dest="wine", action="store_false", help="no row under Wine")
    args = parser.parse_args()
    silent_runs = args.silent_runs if args.silent_runs is not None else args.runs
    wine_runs = args.wine_runs if args.wine_runs is not None else args.runs

    load_before = os.getloadavg()
    service = Service(args.server, args.data_dir)
    relay = EchoRelay()
    desktop = Desktop()
    email, password = f"bench{int(time.time())}@example.hu", "Bench-pass-2024"
    service.create_account(email, password)
    credentials = {"BENCH_EMAIL": email, "BENCH_PASSWORD": password}
    app, bare = [args.app], [args.bare]
    figures = {}

    def put(name, text):
        figures[name] = text
        # Also written at once, so that a later failure loses nothing measured.
        log("row: " + text)

    def add(name, app_value, bare_value, goal, unit, kind="ratio"):
        put(name, row_text(name, (app_value, bare_value, goal, unit, kind)))

    def not_measured(name, why):
        put(name, f"| {name} | not measured: {why} | - | - | - |")

    def run(command, scenario, rounds=args.rounds, account=credentials):
        desktop.ensure_running()
        return Run(command, desktop, args.probe, scenario, dict(account, BENCH_ROUNDS=str(rounds)))

    try:
        def start_figures(command, wait_for_sign_in):
            one = run(command, "start")
            paint = one.ms_since_start("first-paint")
            ready = one.ms_since_start("signin-ready") if wait_for_sign_in else None
            time.sleep(1)
            memory = one.memory()
            one.stop()
            return paint, ready, memory

        app_paint, app_ready, bare_paint, echo_trip, app_rss, app_pss, bare_rss, bare_pss = ([] for _ in range(8))
        for index in range(args.runs):
            log(f"start {index + 1}/{args.runs}")
            paint, ready, memory = start_figures(app, True)
            app_paint.append(paint)
            app_ready.append(ready)
            app_rss.append(memory["Rss"])
            app_pss.append(memory["Pss"])
            paint, _, memory = start_figures(bare, False)
            bare_paint.append(paint)
            echo_trip.append(curl_echo_round_trip(service.ca))
            bare_rss.append(memory["Rss"])
            bare_pss.append(memory["Pss"])
        add("start -> first painted window", median(app_paint), median(bare_paint), 1.2, "ms")
        # The sign-in screen waits for the address lookup, which the bare window does not make.
        add(f"start -> sign-in screen ready (bare: first paint + curl's echo round trip, "
            f"{median(echo_trip):.1f} ms)", median(app_ready), median(bare_paint) + median(echo_trip), 1.5, "ms")
        add("resident memory, sign-in screen (RSS)", median(app_rss), median(bare_rss), 1.5, "MiB")
        add("resident memory, sign-in screen (PSS)", median(app_pss), median(bare_pss), 1.5, "MiB")

        relay.silent = True
        silent_paint, silent_bare = [], []
        for index in range(silent_runs):
            log(f"silent echo {index + 1}/{silent_runs}")
            one = run(app, "start")
            silent_paint.append(one.ms_since_start("first-paint", timeout=120))
            one.stop()
            other = run(bare, "start")
            silent_bare.append(other.ms_since_start("first-paint"))
            other.stop()
        relay.silent = False
        add("start -> first window, silent echo service", median(silent_paint), median(silent_bare), 1.3, "ms")

        app_trip, curl_trip = [], []
        for index in range(args.runs):
            log(f"sign-in {index + 1}/{args.runs}")
            one = run(app, "signin")
            app_trip.append((int(one.wait_for("home-ready")[0]) - int(one.wait_for("signin-press")[0])) / 1e6)
            one.stop()
            curl_trip.append(curl_round_trip(service.ca, email, password))
        add("sign-in round trip (press -> home)", median(app_trip), median(curl_trip), 1.1, "ms", "curl")

        def cpu_at_rest(command, scenario, seconds):
            one = run(command, scenario)
            one.wait_for("settled")
            time.sleep(1)
            percent = one.cpu_percent(seconds)
            if scenario.endswith(("home", "profile")):
                one.say("signout")
            one.stop()
            return percent

        idle = {}
        for screen in ("login", "home", "profile"):
            log(f"minimised on {screen}")
            idle[screen] = cpu_at_rest(app, f"idle-min:{screen}", args.idle_seconds)
        bare_idle = cpu_at_rest(bare, "idle-min:window", args.idle_seconds)
        worst = max(idle, key=idle.get)
        add("CPU minimised, worst screen (" + ", ".join(f"{k} {v:.2f}" for k, v in idle.items()) + ")",
            idle[worst], bare_idle, 0.0, "%", "absolute")

        profile_cpu, bare_cpu = [], []
        for index in range(3):
            log(f"animations {index + 1}/3")
            profile_cpu.append(cpu_at_rest(app, "idle:profile", args.idle_seconds))
            bare_cpu.append(cpu_at_rest(bare + ["--animate"], "idle:window", args.idle_seconds))
        add("CPU on the profile screen (animations)", median(profile_cpu), median(bare_cpu), 1.0, "%")

        if args.rounds:
            log(f"navigation, {args.rounds} rounds")
            one = run(app, "navigate")
            try:
                before = one.wait_for("memory-before")
                after = one.wait_for("memory-after", timeout=args.navigation_timeout)
                growth = (int(after[0]) - int(before[0])) / 1024
            except RuntimeError as failure:
                # A program that leaks slows down with every round; what it reached is reported.
                log(failure)
                growth = float("nan")
                if one.process.poll() is None:
                    log(f"RSS after {args.navigation_timeout} s: {one.memory()['Rss']:.1f} MiB")
            one.stop()
            add(f"RSS growth over {args.rounds} home <-> profile rounds", growth, float("nan"), 1.0, "MiB", "absolute")

        # With an account of its own: the profile lists every device the account signed in on, and
        # a theme change restyles each of them, so the bench's own sign-ins would slow it down.
        log(f"theme changes, {args.theme_rounds} rounds")
        name = "theme change, light <-> dark on the profile (choice -> painted)"
        theme_account = dict(credentials, BENCH_EMAIL=f"theme{int(time.time())}@example.hu")
        service.create_account(theme_account["BENCH_EMAIL"], password)
        one = run(app, "theme", args.theme_rounds, theme_account)
        try:
            one.wait_for("themes-done", timeout=120)
            chosen = [int(fields[1]) for fields in one.lines() if fields[0] == "theme-chosen"]
            painted = [int(fields[1]) for fields in one.lines() if fields[0] == "theme-painted"]
            add(name, median([(after - before) / 1e6 for before, after in zip(chosen, painted)]), float("nan"),
                THEME_CHANGE_BEFORE_MS, "ms", "absolute")
        except RuntimeError as failure:
            log(failure)
            not_measured(name, str(failure).splitlines()[0])
        finally:
            one.stop()

        if args.wine:
            name = "start -> first window under Wine"
            if why := wine_unavailable(args):
                not_measured(name, why)
            else:
                log(f"under Wine, {wine_runs} runs")
                desktop.ensure_running()
                try:
                    # Each with the title of its first window: the app's launch window, the bare window.
                    app_ms, bare_ms = wine_start_medians((args.wine_app, "Obralin"), (args.wine_bare, "Bare window"),
                                                         args.window_watch, wine_runs, desktop.display)
                    add(name, app_ms, bare_ms, 1.3, "ms")
                except RuntimeError as failure:
                    log(failure)
                    not_measured(name, str(failure).splitlines()[0])
    finally:
        desktop.close()
        service.stop()

    load_after = os.getloadavg()
    print(f"\nMedians over {args.runs} alternating runs ({silent_runs} with the silent echo service); "
          f"load average {load_before[0]:.2f} before, {load_after[0]:.2f} after.\n")
    print("| Figure | App | Bare window | Ratio | Goal |")
    print("|---|---|---|---|---|")
    for text in figures.values():
        print(text)
    if args.wine:
        print(f"\nUnder Wine: medians over {wine_runs} alternating runs of the Windows builds, from the launch until "
              "the top-level window is mapped on the virtual screen; indicative only, as Wine is not Windows.")
        if args.wine_app and os.path.isfile(args.wine_app):
            built = time.strftime("%Y-%m-%d %H:%M", time.localtime(os.path.getmtime(args.wine_app)))
            print(f"The Windows app is {args.wine_app} as built at {built}; scripts/bench does not build it.")


if __name__ == "__main__":
    main()
