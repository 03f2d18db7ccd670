package com.vexol.jni;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Objects;
import java.util.stream.Stream;

/** The harness's checks: each prints one line; the run fails when any failed. */
final class Checks {
    private Checks() {}

    private static int passed = 0;
    private static final List<String> failures = new ArrayList<>();

    static void check(String what, boolean ok, Object detail) {
        if (ok) {
            passed++;
            System.out.println("ok - " + what);
        } else {
            failures.add(what);
            System.out.println("FAIL - " + what + ": " + detail);
        }
    }

    static void checkEquals(String what, Object expected, Object actual) {
        check(what, Objects.equals(expected, actual), "expected <" + expected + "> but was <" + actual + ">");
    }

    static void uncaught(Throwable t) {
        t.printStackTrace(System.out);
        failures.add("uncaught " + t);
    }

    /** Prints the tally and ends the VM: 0 when every check passed. */
    static void finish() {
        System.out.println(passed + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void removeTree(Path dir) throws IOException {
        if (!Files.exists(dir)) return;
        try (Stream<Path> walk = Files.walk(dir)) {
            for (Path p : (Iterable<Path>) walk.sorted(Comparator.reverseOrder())::iterator) Files.delete(p);
        }
    }
}
