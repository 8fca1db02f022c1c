// The page around the WebAssembly demo: reads the address's parameters, loads the program and the
// media with a progress bar, waits for Play (browsers start sound only after a gesture), starts the
// run and follows the states the program reports (the program's side of this is in its
// src/platform/page.h). Everything it loads comes from its own folder.
'use strict';

(function () {
  // What the program's build puts beside this page.
  const PROGRAM_SCRIPT = 'halcyone.js';
  const PROGRAM_WASM = 'halcyone.wasm';
  // The media the program reads from /data in its file system; the page puts them there.
  const MEDIA = ['1.mp3', '2.mp3', '3.mp3', '4.mp3', '5.mp3', '6.mp3', '7.mp3', '8.mp3', '9.mp3', '10.mp3',
    '11.mp3', 'title1.jpg', 'title2.jpg', 'title3.jpg', 'halcyone.jpg', 'code.jpg', 'music.jpg', 'party.jpg'];
  const MEDIA_DIR = '/data';

  const STATES = ['loading', 'ready', 'playing', 'ended', 'still', 'plan', 'error'];
  const UINT32_MAX = 4294967295;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');

  // The program calls state() and progress(); tools and tests read the rest (and <body data-state>).
  const page = {
    state: (name, message) => onProgramState(name, message),
    progress: (value) => onProgramProgress(value),
    current: 'loading',
    mode: null,
    seed: null,
    loaded: 0,
    warnings: [],
    stdout: [],
    audioContext: null,
    stillDataURL: null,
    exitStatus: null,
  };
  window.halcyonePage = page;

  function setState(state) {
    if (!STATES.includes(state)) return;
    page.current = state;
    document.body.dataset.state = state;
  }

  function show(id, visible) { $(id).hidden = !visible; }

  // One line, in the page and in data-state; nothing after an error changes the state again.
  function fail(message) {
    if (page.current === 'error') return;
    const line = String(message || 'The demo stopped.').split('\n')[0];
    $('error').textContent = line;
    show('error', true);
    show('loading', false);
    show('start', false);
    show('ended', false);
    show('panel', true);
    show('fullscreen', false);
    setState('error');
  }

  function warn(line) {
    page.warnings.push(line);
    const item = document.createElement('li');
    item.textContent = line;
    $('warnings').appendChild(item);
    show('warnings', true);
  }

  function setProgress(fraction, label) {
    const value = Math.max(0, Math.min(1, Number(fraction) || 0));
    page.loaded = value;
    $('progress').value = value;
    $('stage').style.setProperty('--progress', String(value));
    if (label) $('progress-label').textContent = label;
  }

  // ---- the address's parameters ------------------------------------------------------------------

  // The run's parameters, or an Error whose message is the one line to show. Names the page does not
  // know are left alone: a host that embeds the page may add its own.
  function readParameters(search) {
    const q = new URLSearchParams(search);
    // autoplay (for tools): start without waiting for Play, where the browser lets sound start so.
    const p = { mode: 'play', seed: null, timeMs: null, width: 0, height: 0, fps: 60, autoplay: q.has('autoplay') };

    if (q.has('seed')) {
      const text = q.get('seed');
      if (!/^[0-9]{1,10}$/.test(text) || Number(text) > UINT32_MAX)
        throw new Error(`seed= takes a whole number from 0 to ${UINT32_MAX}, not "${text}"`);
      p.seed = Number(text);
    }
    const still = q.has('t');
    if (q.has('plan') && still) throw new Error('plan and t= are two different views: give one of them');
    if (!still && (q.has('size') || q.has('fps'))) throw new Error('size= and fps= belong to a still frame: give t= too');
    if (q.has('plan')) p.mode = 'plan';
    if (still) {
      p.mode = 'still';
      const t = q.get('t');
      if (!/^[0-9]{1,6}(\.[0-9]{1,3})?$/.test(t))
        throw new Error(`t= takes the time in seconds, for instance 12.5 (at most three decimals), not "${t}"`);
      p.timeMs = Math.round(Number(t) * 1000);
      const size = q.has('size') ? q.get('size') : '640x480';
      const m = /^([0-9]{2,5})x([0-9]{2,5})$/.exec(size);
      if (!m || +m[1] < 16 || +m[2] < 16 || +m[1] > 16384 || +m[2] > 16384)
        throw new Error(`size= takes WxH from 16x16 to 16384x16384, for instance 640x480, not "${size}"`);
      p.width = +m[1];
      p.height = +m[2];
      if (q.has('fps')) {
        const fps = q.get('fps');
        if (!/^[0-9]{1,3}$/.test(fps) || +fps < 1 || +fps > 240)
          throw new Error(`fps= takes a whole number from 1 to 240, not "${fps}"`);
        p.fps = +fps;
      }
    }
    if (p.seed === null) p.seed = randomSeed();
    return p;
  }

  function randomSeed() {
    const word = new Uint32Array(1);
    crypto.getRandomValues(word);
    return word[0];
  }

  // The program's command line for each view.
  function argumentsFor(p, options) {
    const args = ['--seed', String(p.seed)];
    if (p.mode === 'plan') return args.concat(['--print-plan']);
    // Seconds with a fraction: a bare number would be milliseconds.
    if (p.mode === 'still')
      return args.concat(['--frames', 'canvas', '--from', (p.timeMs / 1000).toFixed(3), '--size', `${p.width}x${p.height}`,
        '--fps', String(p.fps), '--fsaa', '0']);
    if (!options.sound) args.push('--no-music');
    args.push('--fsaa', String(options.fsaa));
    return args;
  }

  // ---- WebGL --------------------------------------------------------------------------------------

  function webglAvailable() {
    try {
      const probe = document.createElement('canvas');
      const gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- the program --------------------------------------------------------------------------------

  // Fetches a file, telling how far it has come (the browser's own loader tells nothing). A file that
  // is not there is null: for the media the program says which one it missed.
  async function fetchWithProgress(url, onFraction, optional) {
    const response = await fetch(url);
    if (!response.ok) {
      if (optional) return null;
      throw new Error(`${url}: ${response.status} ${response.statusText}`);
    }
    const total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !total) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      onFraction(received / total);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return bytes;
  }

  let program = null;  // the module object, once its script has run
  let started = false;

  // The loading bar: the WebAssembly weighs as much as a few songs, every medium file as one.
  const WASM_WEIGHT = 4;
  const fractions = { wasm: 0, media: new Array(MEDIA.length).fill(0) };
  function showLoading() {
    const sum = fractions.wasm * WASM_WEIGHT + fractions.media.reduce((a, b) => a + b, 0);
    setProgress(sum / (WASM_WEIGHT + MEDIA.length));
  }

  function fetchMedia() {
    return Promise.all(MEDIA.map((name, i) =>
      fetchWithProgress(`data/${name}`, (f) => { fractions.media[i] = f; showLoading(); }, true)
        .catch(() => null)
        .then((bytes) => { fractions.media[i] = 1; showLoading(); return [name, bytes]; })));
  }

  function writeMedia(files) {
    program.FS.mkdir(MEDIA_DIR);
    for (const [name, bytes] of files) if (bytes) program.FS.writeFile(`${MEDIA_DIR}/${name}`, bytes);
  }

  function loadProgram(p) {
    const media = fetchMedia();
    const config = {
      canvas,
      noInitialRun: true,
      print: (line) => page.stdout.push(line),
      printErr: onProgramMessage,
      locateFile: (name) => name,
      instantiateWasm(imports, receive) {
        fetchWithProgress(PROGRAM_WASM, (f) => { fractions.wasm = f; showLoading(); })
          .then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((result) => receive(result.instance, result.module))
          .catch((e) => fail(`The demo's program could not be loaded (${e.message || e}).`));
        return {};
      },
      onRuntimeInitialized: () => media.then((files) => { writeMedia(files); programReady(p); })
        .catch((e) => fail(`The demo's media could not be loaded (${e.message || e}).`)),
      onAbort: (what) => fail(`The demo stopped: ${what || 'an internal error'}.`),
      onExit: (status) => programExited(p, status),
    };
    window.Module = program = config;
    const script = document.createElement('script');
    script.src = PROGRAM_SCRIPT;
    script.onerror = () => fail(`The demo's program (${PROGRAM_SCRIPT}) could not be loaded.`);
    document.body.appendChild(script);
  }

  // The program's stderr: the desktop's warnings and errors, one line each.
  function onProgramMessage(line) {
    const text = String(line);
    console.warn(text);
    if (/^halcyone: seed [0-9]+$/.test(text)) return;
    if (text.startsWith('halcyone: ')) warn(text);
  }

  function onProgramProgress(value) {
    setProgress(value, 'Preparing the run…');
  }

  function onProgramState(state, detail) {
    switch (state) {
      case 'loading':
        setState('loading');
        $('stage').dataset.loading = 'demo';
        break;
      case 'ready':
        if (!started) offerPlay();
        break;
      case 'playing':
        delete $('stage').dataset.loading;
        setState('playing');
        show('fullscreen', true);
        canvas.focus({ preventScroll: true });
        break;
      case 'ended':
        endOfRun();
        break;
      case 'still':
        showStill(params);
        break;
      case 'plan':
        showPlan();
        break;
      case 'error':
        fail(detail);
        break;
      default:
        break;
    }
  }

  function run(p, options) {
    started = true;
    try {
      program.callMain(argumentsFor(p, options));
    } catch (e) {
      // A program that hands its loop to the browser leaves main by unwinding.
      if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) fail(`The demo stopped: ${e.message || e}.`);
    }
  }

  function programReady(p) {
    setProgress(1);
    if (page.current === 'error') return;
    if (p.mode === 'play') {
      offerPlay();
      if (p.autoplay) startPlaying(p);
      return;
    }
    setProgress(1, p.mode === 'plan' ? 'Drawing the run plan…' : 'Drawing the frame…');
    run(p, {});
  }

  function programExited(p, status) {
    page.exitStatus = status;
    if (page.current === 'error') return;
    if (status !== 0) {
      const last = page.warnings.length ? page.warnings[page.warnings.length - 1] : '';
      fail(last || `The demo ended with status ${status}.`);
    } else if (p.mode === 'plan' && page.current !== 'plan') {
      showPlan();
    }
  }

  // ---- views --------------------------------------------------------------------------------------

  function offerPlay() {
    setState('ready');
    show('loading', false);
    show('start', true);
    $('play').focus();
  }

  function startPlaying(p) {
    const options = { sound: $('sound').checked, fsaa: Number($('fsaa').value) };
    if (options.sound) page.audioContext = openAudio();
    if (page.audioContext) program.SDL2 = Object.assign(program.SDL2 || {}, { audioContext: page.audioContext });
    show('start', false);
    show('panel', false);
    setState('loading');
    $('stage').dataset.loading = 'demo';
    run(p, options);
  }

  // Made inside the Play gesture, so that every browser lets it sound (a phone's included); the
  // demo mixes at 44.1 kHz, which spares a resampling step where the browser can run at that rate.
  function openAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    let context;
    try {
      context = new Context({ sampleRate: 44100, latencyHint: 'interactive' });
    } catch (e) {
      context = new Context();
    }
    if (context.state !== 'running') context.resume().catch(() => {});
    return context;
  }

  function endOfRun() {
    setState('ended');
    delete $('stage').dataset.loading;
    show('fullscreen', false);
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    show('panel', true);
    show('ended', true);
    $('another').focus();
  }

  function showPlan() {
    const text = page.stdout.join('\n');
    $('plan').textContent = text;
    show('plan', true);
    setState('plan');
  }

  // Taken in the same task as the program drew the frame, while the picture is still in the canvas.
  // A browser gives a canvas a smaller drawing buffer than asked for when the size is beyond what it
  // can draw, without an error: such a frame is not the one asked for.
  function showStill(p) {
    const gl = canvas.getContext('webgl') || canvas.getContext('experimental-webgl');
    if (gl && (gl.drawingBufferWidth !== p.width || gl.drawingBufferHeight !== p.height)) {
      fail(`size=${p.width}x${p.height} is more than this browser draws: at most ${gl.drawingBufferWidth}x${gl.drawingBufferHeight} here`);
      return;
    }
    page.stillDataURL = canvas.toDataURL('image/png');
    const img = $('still');
    img.src = page.stillDataURL;
    img.width = canvas.width / (window.devicePixelRatio || 1);
    img.alt = `The frame at ${page.timeText} s`;
    canvas.style.visibility = 'hidden';
    show('still', true);
    setState('still');
  }

  // ---- keys and the tab -------------------------------------------------------------------------

  function toggleFullscreen() {
    const stage = $('stage');
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => {});
    }
  }

  // F belongs to the page (the Fullscreen API works only from a gesture the page itself handles);
  // every other key goes on to the demo.
  window.addEventListener('keydown', (event) => {
    if (page.current !== 'playing') return;
    if ((event.key === 'f' || event.key === 'F') && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!event.repeat) toggleFullscreen();
    }
  }, true);

  // A hidden tab pauses the sound; the demo's clock follows the sound, so the picture waits with it
  // and both go on together when the tab is shown again.
  document.addEventListener('visibilitychange', () => {
    const context = page.audioContext;
    if (!context || page.current !== 'playing') return;
    if (document.hidden) context.suspend().catch(() => {});
    else context.resume().catch(() => {});
  });

  // ---- start ------------------------------------------------------------------------------------

  let params = null;  // the address's parameters, once read

  function main() {
    let p;
    try {
      p = params = readParameters(window.location.search);
    } catch (e) {
      fail(e.message);
      return;
    }
    page.mode = p.mode;
    page.seed = p.seed;
    page.timeText = p.timeMs === null ? null : String(p.timeMs / 1000);
    document.body.dataset.mode = p.mode;
    $('seed').textContent = String(p.seed);
    const replay = `?seed=${p.seed}`;
    $('seed-link').href = replay;
    $('again').href = replay;
    $('another').href = `?seed=${randomSeed()}`;
    show('run', true);
    if (p.mode === 'still') {
      document.title = `Halcyone :: run ${p.seed} at ${page.timeText} s`;
    } else if (p.mode === 'plan') {
      document.title = `Halcyone :: the plan of run ${p.seed}`;
    }

    $('start').addEventListener('submit', (event) => {
      event.preventDefault();
      if (!started) startPlaying(p);
    });
    $('fullscreen').addEventListener('click', toggleFullscreen);

    if (!webglAvailable()) {
      fail('This browser offers no WebGL, which the demo needs to draw: turn on WebGL or hardware acceleration in its settings, or try another browser.');
      return;
    }
    setProgress(0, 'Loading the demo…');
    loadProgram(p);
  }

  main();
})();
