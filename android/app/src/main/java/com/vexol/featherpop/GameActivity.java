package com.vexol.featherpop;

import android.app.Activity;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.os.Handler;
import android.os.HandlerThread;
import android.util.Log;
import android.view.Choreographer;
import android.view.MotionEvent;
import android.view.SurfaceHolder;
import android.view.SurfaceView;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.lang.ref.WeakReference;
import java.util.concurrent.CountDownLatch;

/**
 * The host activity: a full-screen surface and one game thread. Every call
 * into the library is made on that thread (the library runs the game on the
 * thread that calls onFrame), in the order the activity saw things happen;
 * display frames come from the game thread's Choreographer.
 */
public final class GameActivity extends Activity implements SurfaceHolder.Callback, Choreographer.FrameCallback {
    private static final String TAG = "featherpop";
    private static volatile WeakReference<GameActivity> current = new WeakReference<>(null);

    private HandlerThread gameThread;
    private Handler game;
    private boolean framing = false;  // game thread only

    /** The activity on screen, for host calls that act on it (exit); null when none. */
    static GameActivity current() {
        return current.get();
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = new WeakReference<>(this);
        SurfaceView view = new SurfaceView(this);
        view.getHolder().addCallback(this);
        view.setOnTouchListener((v, e) -> {
            forwardTouch(e);
            return true;
        });
        setContentView(view);

        gameThread = new HandlerThread("featherpop-game");
        gameThread.start();
        game = new Handler(gameThread.getLooper());
        final File writable = getFilesDir();
        final AssetManager assets = getAssets();
        game.post(() -> {
            // The game reads the level files and birds from its writable
            // directory; they go there before the game can reach play.
            try {
                int n = BundledFiles.install(apkSource(assets), writable);
                if (n > 0) Log.i(TAG, "installed " + n + " bundled file(s) into " + writable);
            } catch (IOException e) {
                Log.w(TAG, "cannot install the bundled files", e);
            }
            NativeGame.onCreate(writable.getPath(), assets, "");
        });
    }

    @Override
    protected void onResume() {
        super.onResume();
        game.post(NativeGame::onResume);
    }

    @Override
    protected void onPause() {
        game.post(NativeGame::onPause);
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        game.post(() -> {
            stopFrames();
            NativeGame.onDestroy();
        });
        gameThread.quitSafely();
        if (current.get() == this) current = new WeakReference<>(null);
        super.onDestroy();
    }

    @Override
    public void onLowMemory() {
        super.onLowMemory();
        game.post(NativeGame::onLowMemory);
    }

    @Override
    @SuppressWarnings("deprecation")
    public void onBackPressed() {
        // The game decides: the cover asks to exit, play opens its pause dialog.
        game.post(NativeGame::onBackPressed);
    }

    @Override
    public void surfaceCreated(SurfaceHolder holder) {
        game.post(() -> {
            NativeGame.onSurfaceCreated(holder.getSurface());
            startFrames();
        });
    }

    @Override
    public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {
        game.post(() -> NativeGame.onSurfaceChanged(width, height));
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder holder) {
        // The surface is gone once this returns: the game must have let go of it.
        CountDownLatch released = new CountDownLatch(1);
        game.post(() -> {
            stopFrames();
            NativeGame.onSurfaceDestroyed();
            released.countDown();
        });
        try {
            released.await();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Game thread. */
    @Override
    public void doFrame(long frameTimeNanos) {
        if (!framing) return;
        if (NativeGame.onFrame()) {
            Choreographer.getInstance().postFrameCallback(this);
        } else {
            framing = false;
            runOnUiThread(this::finish);
        }
    }

    private void startFrames() {
        if (framing) return;
        framing = true;
        Choreographer.getInstance().postFrameCallback(this);
    }

    private void stopFrames() {
        framing = false;
        Choreographer.getInstance().removeFrameCallback(this);
    }

    /** Ends the activity from the game thread (the host's exitGame). */
    void exitFromGame() {
        runOnUiThread(this::finish);
    }

    private void forwardTouch(MotionEvent e) {
        final int action = e.getActionMasked();
        final int index = e.getActionIndex();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN: {
                final int id = e.getPointerId(index);
                final float x = e.getX(index), y = e.getY(index);
                game.post(() -> NativeGame.onTouchDown(id, x, y));
                break;
            }
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < e.getPointerCount(); i++) {
                    final int id = e.getPointerId(i);
                    final float x = e.getX(i), y = e.getY(i);
                    game.post(() -> NativeGame.onTouchMove(id, x, y));
                }
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP: {
                final int id = e.getPointerId(index);
                final float x = e.getX(index), y = e.getY(index);
                game.post(() -> NativeGame.onTouchUp(id, x, y));
                break;
            }
            case MotionEvent.ACTION_CANCEL:
                game.post(NativeGame::onTouchCancel);
                break;
            default:
                break;
        }
    }

    private static BundledFiles.Source apkSource(AssetManager assets) {
        return new BundledFiles.Source() {
            @Override
            public String[] list(String folder) throws IOException {
                String[] names = assets.list(folder);
                return names == null ? new String[0] : names;
            }

            @Override
            public InputStream open(String path) throws IOException {
                try {
                    return assets.open(path);
                } catch (FileNotFoundException e) {
                    return null;
                }
            }
        };
    }
}
