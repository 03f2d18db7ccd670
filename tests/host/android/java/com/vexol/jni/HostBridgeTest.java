package com.vexol.jni;

import static com.vexol.jni.Checks.check;
import static com.vexol.jni.Checks.checkEquals;

import com.lantern.moth.talkingdata.TalkingDataEventRC;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Loads the test build of libfeatherpop.so (the same bridge plus the
 * harness's natives) into this Java VM, with the stand-in host classes on
 * the class path, and checks the bridge from the Java side: the exports, the
 * writable path, requests reaching the host, answers granting and calling
 * back on the game's next frame, analytics texts, and the call facility's
 * handling of text, failures and exceptions.
 *
 * The checks run in order on one engine (the main thread here is the game's
 * main thread); each group says what state it starts from.
 */
public final class HostBridgeTest {
    private static Map<String, String> state() {
        Map<String, String> s = new HashMap<>();
        for (String line : JavaCallCpp.stateForTest().split("\n")) {
            int eq = line.indexOf('=');
            if (eq > 0) s.put(line.substring(0, eq), line.substring(eq + 1));
        }
        return s;
    }

    private static int stateInt(String key) {
        return Integer.parseInt(state().get(key));
    }

    private static void onOtherThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "host-ui");
        t.start();
        t.join();
    }

    private static String call(String cls, String method, String sig, String... args) {
        return JavaCallCpp.hostCallForTest(cls, method, sig, args);
    }

    public static void main(String[] argv) throws Exception {
        Path dir = Path.of(System.getProperty("java.io.tmpdir"), "fp-ünï-😀-" + ProcessHandle.current().pid());
        try {
            exports();
            writablePath(dir.toString() + "/");
            answers();
            analytics();
            hostCalls();
            exit();
        } catch (Throwable t) {
            Checks.uncaught(t);
        } finally {
            Checks.removeTree(dir);
        }
        Checks.finish();
    }

    /**
     * The app's natives bind to the library's exports (an unbound native
     * throws UnsatisfiedLinkError on its first call); that their arguments
     * arrive as declared is shown by the checks that follow.
     */
    private static void exports() {
        try {
            JavaCallCpp.getWritablePath();
            JavaCallCpp.onVideoFailure(0, 0);
            check("the exports bind", true, null);
        } catch (UnsatisfiedLinkError x) {
            check("the exports bind", false, x);
        }
    }

    /** A path outside the Basic Multilingual Plane survives both ways, byte for byte. */
    private static void writablePath(String path) {
        JavaCallCpp.setUpForTest(path);
        // The answer the export check sent lands here, before any request.
        JavaCallCpp.runFramesForTest(1);
        checkEquals("getWritablePath returns the directory as set", path, JavaCallCpp.getWritablePath());
        check("the directory exists under its real UTF-8 name", Files.isDirectory(Path.of(path)), path);
        checkEquals("a fresh record", "200", state().get("coins"));
    }

    /** Starts on a fresh record: 200 coins, 30 lives, no answer yet. */
    private static void answers() throws InterruptedException {
        JavaCallCpp.sendEventForTest(500, true);
        checkEquals("sendEvent reaches the host with the number", List.of(500), CppCallJava.events);
        checkEquals("the game remembers the number sent", "500", state().get("eventValue"));

        onOtherThread(() -> JavaCallCpp.onVideoSuccess(500, 0));
        Map<String, String> before = state();
        checkEquals("an answer from another thread waits for the game's frame", "0", before.get("answers"));
        checkEquals("... and grants nothing before it", "200", before.get("coins"));
        int frame = Integer.parseInt(before.get("frame"));
        JavaCallCpp.runFramesForTest(1);
        Map<String, String> after = state();
        checkEquals("the next frame calls the requester back", "1", after.get("answers"));
        checkEquals("... with a non-null pointer for a watched video", "ok", after.get("answer"));
        checkEquals("... on that very frame", String.valueOf(frame), after.get("answerFrame"));
        checkEquals("... passing the requester itself", "1", after.get("answerNodeWasRequester"));
        checkEquals("500 grants 20 coins before the callback", "220", after.get("coinsAtAnswer"));
        checkEquals("... and saves them before it", "220", after.get("storedCoinsAtAnswer"));

        JavaCallCpp.sendEventForTest(504, true);
        JavaCallCpp.onVideoFailure(504, 0);
        JavaCallCpp.runFramesForTest(1);
        after = state();
        checkEquals("a refused 504 still calls back", "2", after.get("answers"));
        checkEquals("... with null", "null", after.get("answer"));
        checkEquals("... and grants nothing", "220", after.get("coins"));

        JavaCallCpp.sendEventForTest(512, true);
        JavaCallCpp.onVideoSuccess(512, 0);
        JavaCallCpp.runFramesForTest(1);
        after = state();
        checkEquals("512 grants one life, saved before the callback", "31/31",
                after.get("livesAtAnswer") + "/" + after.get("storedLivesAtAnswer"));

        JavaCallCpp.sendEventForTest(511, false);
        JavaCallCpp.onVideoSuccess(511, 0);
        JavaCallCpp.runFramesForTest(1);
        after = state();
        checkEquals("511 without a requester calls no one back", "3", after.get("answers"));
        checkEquals("... and grants nothing", "220/31", after.get("coins") + "/" + after.get("lives"));

        // A host with no video at hand answers from inside sendEvent; the
        // answer still waits for the next frame instead of re-entering the
        // screen that is in the middle of asking.
        CppCallJava.refuseInline = true;
        JavaCallCpp.sendEventForTest(509, true);
        CppCallJava.refuseInline = false;
        checkEquals("an answer given inside sendEvent is not handled inside it", "3", state().get("answers"));
        JavaCallCpp.runFramesForTest(1);
        checkEquals("... but on the next frame", "4 null", stateInt("answers") + " " + state().get("answer"));

        // A host that throws must not leave its exception pending in the game.
        CppCallJava.throwFor = 777;
        JavaCallCpp.sendEventForTest(777, false);
        CppCallJava.throwFor = Integer.MIN_VALUE;
        JavaCallCpp.sendEventForTest(500, false);
        List<Integer> events = CppCallJava.events;
        checkEquals("a host method that throws is contained and the next call goes through", List.of(777, 500),
                events.subList(events.size() - 2, events.size()));
    }

    private static void analytics() {
        TalkingDataEventRC.calls.clear();
        JavaCallCpp.reportForTest(12, false);
        checkEquals("analytics reach the host with their texts",
                List.of("onMissionBegin 12", "onMissionEnd 12", "onMissionFailed 12 Failed", "onUseItem 3 1",
                        "onPurchaseItem 6 5 12.5", "onEventInfo UsePet Pet2"),
                TalkingDataEventRC.calls);
        TalkingDataEventRC.calls.clear();
        JavaCallCpp.reportForTest(12, true);
        checkEquals("the gold-coin mode ends mission 999", "onMissionEnd 999", TalkingDataEventRC.calls.get(1));
    }

    private static void hostCalls() {
        String probe = "com/vexol/jni/HostProbe";
        String str = "(Ljava/lang/String;)Ljava/lang/String;";
        String[][] texts = {
            {"ASCII", "Featherpop"},
            {"Latin-1 and beyond", "ünï ß ∑"},
            {"outside the BMP", "😀🐦"},
            {"an embedded NUL", "a\u0000b"},
            {"empty", ""},
        };
        for (String[] t : texts) checkEquals("text survives the round trip: " + t[0], t[1], call(probe, "echo", str, t[1]));
        checkEquals("a lone surrogate arrives as U+FFFD", "fffd 0041", call(probe, "units", str, "\uD800A"));
        checkEquals("a null string result reads as empty", "", call(probe, "nothing", "()Ljava/lang/String;"));
        checkEquals("int result", "42", call(probe, "twice", "(I)I", "21"));
        checkEquals("bool result", "false", call(probe, "not", "(Z)Z", "true"));
        checkEquals("double result", "1.25", call(probe, "half", "(D)D", "2.5"));

        String[][] failing = {
            {"a missing class", "com/vexol/jni/NoSuchHost", "echo", str},
            {"a missing method", probe, "noSuchMethod", str},
            {"a signature the method does not have", probe, "echo", "(I)Ljava/lang/String;"},
            {"an unsupported signature", probe, "echo", "(J)Ljava/lang/String;"},
            {"a method that throws", probe, "fail", str},
            {"a class name with a stray byte", "com/vexol/jni/HostProbe\u0000x", "echo", str},
        };
        for (String[] f : failing) {
            String[] args = f[3].startsWith("(I") ? new String[] {"1"} : new String[] {"x"};
            checkEquals(f[0] + " gives the default", null, call(f[1], f[2], f[3], args));
        }
        checkEquals("after all that the VM is still usable", "ok", call(probe, "echo", str, "ok"));
    }

    private static void exit() throws InterruptedException {
        onOtherThread(JavaCallCpp::ExitGame);
        checkEquals("ExitGame waits for the game's frame", "0", state().get("ended"));
        JavaCallCpp.runFramesForTest(1);
        checkEquals("... and then ends the main loop", "1", state().get("ended"));
    }
}
