package com.vexol.jni;

/** Host methods of every type that crosses, for the checks of the call facility itself. */
public final class HostProbe {
    private HostProbe() {}

    public static String echo(String s) {
        return s;
    }

    /** The string's UTF-16 code units in hex, to see exactly what arrived. */
    public static String units(String s) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < s.length(); i++) {
            if (i > 0) out.append(' ');
            out.append(String.format("%04x", (int) s.charAt(i)));
        }
        return out.toString();
    }

    public static String nothing() {
        return null;
    }

    public static int twice(int n) {
        return 2 * n;
    }

    public static boolean not(boolean b) {
        return !b;
    }

    public static double half(double d) {
        return d / 2;
    }

    public static String fail(String s) {
        throw new UnsupportedOperationException("no " + s);
    }
}
