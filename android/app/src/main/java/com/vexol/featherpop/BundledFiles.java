package com.vexol.featherpop;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Puts the files the game reads from its writable directory there before
 * play: the level files (chapterjson/*.json) and the birds' skeletons
 * (spine/niao00N.json and .atlas for N = 1..3, with the page images each atlas
 * names), taken from the app's content.
 *
 * <p>A file already there is never replaced: a player's progress and anything
 * the game wrote stay. Each file is written under a temporary name and then
 * renamed into place, so an install cut short leaves no half file that the
 * next start would take for installed.
 */
public final class BundledFiles {
    private BundledFiles() {}

    /** Where the content comes from: the APK's assets, or a folder. */
    public interface Source {
        /** File names (not paths) directly in folder; empty when there is none. */
        String[] list(String folder) throws IOException;

        /** Null when there is no such file. */
        InputStream open(String path) throws IOException;
    }

    private static final int BIRDS = 3;

    /** The number of files installed now. */
    public static int install(Source source, File writableDir) throws IOException {
        int installed = 0;
        String[] levels = source.list("chapterjson");
        Arrays.sort(levels);
        for (String name : levels) {
            if (name.endsWith(".json") && isPlainName(name) && copy(source, "chapterjson/" + name, writableDir) != null) {
                installed++;
            }
        }
        for (int n = 1; n <= BIRDS; n++) {
            String base = "spine/niao00" + n;
            if (copy(source, base + ".json", writableDir) != null) installed++;
            byte[] atlas = read(source, base + ".atlas");
            if (atlas == null) continue;
            if (write(atlas, new File(writableDir, base + ".atlas"))) installed++;
            for (String page : atlasPages(new String(atlas, StandardCharsets.UTF_8))) {
                if (copy(source, "spine/" + page, writableDir) != null) installed++;
            }
        }
        return installed;
    }

    /** No folders, nothing hidden: an atlas cannot make us read or write elsewhere. */
    static boolean isPlainName(String name) {
        return !name.isEmpty() && name.charAt(0) != '.' && name.indexOf('/') < 0 && name.indexOf('\\') < 0
                && name.indexOf('\0') < 0;
    }

    static List<String> atlasPages(String atlas) {
        List<String> pages = new ArrayList<>();
        for (String line : atlas.split("\n")) {
            String t = line.strip();
            if (!t.startsWith("page:")) continue;
            String name = t.substring(5).strip();
            if (isPlainName(name)) pages.add(name);
        }
        return pages;
    }

    /** The file installed, or null when there was nothing to install or it was there already. */
    private static File copy(Source source, String path, File writableDir) throws IOException {
        byte[] data = read(source, path);
        if (data == null) return null;
        File to = new File(writableDir, path);
        return write(data, to) ? to : null;
    }

    private static byte[] read(Source source, String path) throws IOException {
        try (InputStream in = source.open(path)) {
            if (in == null) return null;
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] buf = new byte[64 * 1024];
            for (int n; (n = in.read(buf)) > 0; ) out.write(buf, 0, n);
            return out.toByteArray();
        }
    }

    private static boolean write(byte[] data, File to) throws IOException {
        if (to.exists()) return false;
        File parent = to.getParentFile();
        if (!parent.isDirectory() && !parent.mkdirs()) throw new IOException("cannot create " + parent);
        File temp = new File(parent, ".installing-" + to.getName());
        try (FileOutputStream out = new FileOutputStream(temp)) {
            out.write(data);
            out.getFD().sync();
        }
        // Another start may have installed it meanwhile; theirs stays.
        if (to.exists() || !temp.renameTo(to)) {
            temp.delete();
            return false;
        }
        return true;
    }
}
