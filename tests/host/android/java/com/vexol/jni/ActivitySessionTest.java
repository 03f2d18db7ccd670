package com.vexol.jni;

import static com.vexol.jni.Checks.check;
import static com.vexol.jni.Checks.checkEquals;

import com.vexol.featherpop.BundledFiles;
import com.vexol.featherpop.NativeGame;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.Predicate;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * A whole session driven the way the activity drives the library: the bundled
 * files installed into a fresh writable directory, create, a 1080x1920
 * surface, frames, a tap on the cover's Play, frames until play, a pulled
 * shot, pause, resume, the Back key, destroy; then the orders a real activity
 * also produces (a resume before any surface, a second create, a surface that
 * goes before the pause, calls from another thread) and the end of the game.
 *
 * Argument: the built content folder.
 */
public final class ActivitySessionTest {
    private static final int WIDTH = 1080, HEIGHT = 1920;
    /** Surface pixels per design point: the design is 480 points wide. */
    private static final float SCALE = WIDTH / 480f;

    private static String state() {
        return JavaCallCpp.sessionStateForTest();
    }

    /** The first value of "key" in the state: a number, a bool, null or a string's text. */
    private static String field(String json, String key) {
        Matcher m = Pattern.compile("\"" + Pattern.quote(key) + "\":(\"([^\"]*)\"|[^,}\\]]+)").matcher(json);
        if (!m.find()) return "absent";
        return m.group(2) != null ? m.group(2) : m.group(1);
    }

    private static String field(String key) {
        return field(state(), key);
    }

    private static int frame() {
        return Integer.parseInt(field("frame"));
    }

    private static void frames(int n) {
        for (int i = 0; i < n; i++) NativeGame.onFrame();
    }

    /** Frames until the state satisfies done; false when it did not within limit. */
    private static boolean framesUntil(Predicate<String> done, int limit) {
        for (int i = 0; i < limit; i++) {
            if (done.test(state())) return true;
            NativeGame.onFrame();
        }
        return done.test(state());
    }

    private static float px(float designX) {
        return designX * SCALE;
    }

    /** Design y grows upwards from the bottom; surface y downwards from the top. */
    private static float py(float designY) {
        return HEIGHT - designY * SCALE;
    }

    private static void tap(float x, float y) {
        NativeGame.onTouchDown(0, px(x), py(y));
        NativeGame.onFrame();
        NativeGame.onTouchUp(0, px(x), py(y));
        NativeGame.onFrame();
    }

    private static void onOtherThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "host-ui");
        t.start();
        t.join();
    }

    public static void main(String[] argv) throws Exception {
        File assets = new File(argv[0]);
        Path dir = Files.createTempDirectory("featherpop-session-");
        try {
            int installed = BundledFiles.install(folder(assets), dir.toFile());
            check("the level files and birds are installed before play", installed >= 6
                    && Files.isRegularFile(dir.resolve("chapterjson/level1.json"))
                    && Files.isRegularFile(dir.resolve("spine/niao001.atlas")), installed);
            checkEquals("a second install replaces nothing", 0, BundledFiles.install(folder(assets), dir.toFile()));

            JavaCallCpp.useFixedTimeForTest();
            session(dir, assets);
            activityOrders(dir, assets);
            exit(dir, assets);
        } catch (Throwable t) {
            Checks.uncaught(t);
        } finally {
            Checks.removeTree(dir);
        }
        Checks.finish();
    }

    private static void session(Path dir, File assets) throws InterruptedException {
        NativeGame.onCreate(dir.toString(), null, assets.getPath());
        checkEquals("the writable directory is the one given", dir + "/", JavaCallCpp.getWritablePath());
        check("frames before a surface run no game", NativeGame.onFrame() && frame() == 0, state());

        NativeGame.onSurfaceCreated(null);
        NativeGame.onSurfaceChanged(WIDTH, HEIGHT);
        frames(3);
        checkEquals("with a surface the game starts on the cover", "cover", field("scene"));
        checkEquals("... and frames run it", "3", field("frame"));

        tap(255, 167);  // the cover's Play
        check("frames after Play reach the map",
                framesUntil(s -> field(s, "scene").equals("map"), 400), state());
        frames(90);  // the marker lands on level 1
        tap(309, 110);  // level 1's node: its info dialog
        frames(60);
        tap(240, 166);  // the dialog's play button spends 5 lives
        check("frames after the dialog's play reach play with the ball in the slingshot",
                framesUntil(s -> field(s, "scene").equals("play") && field(s, "arrived").equals("true"), 900),
                state());
        frames(30);  // the slingshot settles
        checkEquals("the first level opens with its tutorial card, play paused under it", "true", field("paused"));
        tap(240, 500);  // any touch closes the card
        frames(30);
        String before = state();
        checkEquals("... and a touch closes it", "false", field(before, "paused"));

        // A second finger during the pull is not the one aiming.
        NativeGame.onTouchDown(0, px(240), py(180));
        NativeGame.onFrame();
        NativeGame.onTouchDown(1, px(60), py(600));
        NativeGame.onTouchMove(0, px(225), py(95));
        NativeGame.onFrame();
        NativeGame.onTouchUp(1, px(60), py(600));
        NativeGame.onTouchUp(0, px(225), py(95));
        NativeGame.onFrame();
        String fired = state();
        check("the pulled shot flies", field(fired, "shotInFlight").equals("true"), fired);
        check("the shot lands and the next ball is loaded", framesUntil(
                s -> field(s, "shotInFlight").equals("false") && field(s, "arrived").equals("true"), 600), state());
        checkEquals("... and it cost a ball", Integer.parseInt(field(before, "shengYuQiuShu")) - 1,
                Integer.parseInt(field("shengYuQiuShu")));

        int atPause = frame();
        NativeGame.onPause();
        String paused = state();
        checkEquals("pause stops the frame loop", "false", field(paused, "animating"));
        checkEquals("... and pauses play", "true", field(paused, "paused"));
        frames(5);
        checkEquals("frames in the background do not advance the game", atPause, frame());

        NativeGame.onResume();
        frames(5);
        checkEquals("resume runs frames again", atPause + 5, frame());
        checkEquals("... with play still paused under its dialog", "true", field("paused"));

        // Back reaches the game's key listeners; which dialog it closes is
        // the game's business, the session carries on either way.
        NativeGame.onBackPressed();
        frames(60);
        String afterBack = state();
        check("after the Back key the session goes on in play", field(afterBack, "scene").equals("play")
                && frame() == atPause + 65, afterBack);

        NativeGame.onLowMemory();
        frames(2);
        checkEquals("low memory leaves the running scene drawable", "play", field("scene"));

        NativeGame.onSurfaceDestroyed();
        NativeGame.onPause();
        NativeGame.onDestroy();
        Path settings = dir.resolve("settings.json");
        check("the record is saved in the writable directory", Files.isRegularFile(settings)
                && read(settings).contains("pJinbiNumber"), settings);
        check("... with the stage records", Files.isRegularFile(dir.resolve("game.db")), dir);
        check("calls after destroy are ignored", NativeGame.onFrame() && field("scene").equals("null"), state());
        NativeGame.onTouchDown(0, 1, 1);
        NativeGame.onBackPressed();
        NativeGame.onResume();
    }

    /** Orders of calls a real activity produces beside the plain one. */
    private static void activityOrders(Path dir, File assets) throws InterruptedException {
        NativeGame.onCreate(dir.toString(), null, assets.getPath());
        NativeGame.onPause();
        NativeGame.onResume();  // before any surface
        NativeGame.onCreate(dir.toString(), null, assets.getPath());  // a second activity over the same game
        NativeGame.onSurfaceCreated(null);
        NativeGame.onSurfaceChanged(WIDTH, HEIGHT);
        frames(2);
        checkEquals("a create after destroy starts afresh on the cover", "cover", field("scene"));
        checkEquals("... once, though created twice", "2", field("frame"));

        // The UI thread's calls wait for the frame thread.
        onOtherThread(NativeGame::onPause);
        checkEquals("a pause from another thread waits for the next frame", "true", field("animating"));
        NativeGame.onFrame();
        checkEquals("... and then takes effect", "false", field("animating"));
        onOtherThread(NativeGame::onResume);
        NativeGame.onFrame();
        checkEquals("a resume from another thread too", "true", field("animating"));

        // The surface goes before the pause, comes back after the resume.
        NativeGame.onSurfaceDestroyed();
        int at = frame();
        frames(3);
        checkEquals("without a surface no frame runs", at, frame());
        NativeGame.onPause();
        NativeGame.onResume();
        NativeGame.onSurfaceCreated(null);
        NativeGame.onSurfaceChanged(WIDTH, HEIGHT);
        frames(3);
        checkEquals("the same game goes on on the new surface", "cover " + (at + 3), field("scene") + " " + frame());
    }

    private static void exit(Path dir, File assets) {
        NativeGame.onBackPressed();  // the cover asks the host to exit
        checkEquals("Back on the cover asks the host to exit", 1, CppCallJava.exitRequests);
        JavaCallCpp.ExitGame();
        check("once the game ends the frame says so", !NativeGame.onFrame(), state());
        NativeGame.onDestroy();
        NativeGame.onCreate(dir.toString(), null, assets.getPath());
        NativeGame.onSurfaceCreated(null);
        NativeGame.onSurfaceChanged(WIDTH, HEIGHT);
        check("a create after the end starts a new game", NativeGame.onFrame() && field("scene").equals("cover"),
                state());
        NativeGame.onDestroy();
    }

    private static BundledFiles.Source folder(File root) {
        return new BundledFiles.Source() {
            @Override
            public String[] list(String folder) {
                String[] names = new File(root, folder).list();
                return names == null ? new String[0] : names;
            }

            @Override
            public InputStream open(String path) throws IOException {
                File f = new File(root, path);
                return f.isFile() ? new FileInputStream(f) : null;
            }
        };
    }

    private static String read(Path p) {
        try {
            return new String(Files.readAllBytes(p), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "";
        }
    }
}
