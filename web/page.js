// The page around halcyone.wasm: fetches the media into the module's file system, then starts the
// program with the command line the address asks for (the contract is in the program's
// src/platform/page.h). Everything comes from this folder.
(function () {
  'use strict';
  var query = new URLSearchParams(location.search);
  var body = document.body;
  var status = document.getElementById('status');
  var bar = document.querySelector('#bar div');
  var messages = document.getElementById('messages');
  var plan = document.getElementById('plan');
  var planLines = [];

  var media = ['1.mp3', '2.mp3', '3.mp3', '4.mp3', '5.mp3', '6.mp3', '7.mp3', '8.mp3', '9.mp3', '10.mp3',
               '11.mp3', 'title1.jpg', 'title2.jpg', 'title3.jpg', 'halcyone.jpg', 'code.jpg', 'music.jpg',
               'party.jpg'];

  function setState(name) { body.dataset.state = name; }
  function say(line) { messages.textContent += line + '\n'; }

  window.halcyonePage = {
    state: function (name, message) {
      setState(name);
      if (name === 'loading') { status.textContent = 'Loading'; document.getElementById('panel').hidden = false; }
      if (name === 'playing' || name === 'still') document.getElementById('panel').hidden = true;
      if (name === 'plan') { plan.textContent = planLines.join('\n'); plan.hidden = false; }
      if (name === 'ended') { document.getElementById('panel').hidden = false; status.textContent = 'The end'; }
      if (name === 'error') { document.getElementById('panel').hidden = false; status.textContent = message; }
    },
    progress: function (value) { bar.style.width = (value * 100) + '%'; }
  };

  var seed = query.has('seed') ? query.get('seed') : String(Math.floor(Math.random() * 4294967296));
  function commandLine() {
    var args = ['--seed', seed];
    if (query.has('plan')) return args.concat(['--print-plan']);
    if (query.has('t')) {
      var size = query.get('size') || '640x480';
      // Seconds with a fraction: a bare number would be milliseconds.
      var seconds = Number(query.get('t')).toFixed(3);
      args = args.concat(['--frames', 'canvas', '--from', seconds, '--size', size, '--fsaa', '0']);
      if (query.has('fps')) args = args.concat(['--fps', query.get('fps')]);
      var wh = size.split('x');
      body.classList.add('still');
      document.getElementById('canvas').style.width = wh[0] + 'px';
      document.getElementById('canvas').style.height = wh[1] + 'px';
      return args;
    }
    if (!document.getElementById('music').checked) args.push('--no-music');
    return args.concat(['--fsaa', document.getElementById('fsaa').value]);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    noInitialRun: true,
    print: function (text) { if (query.has('plan')) planLines.push(text); else console.log(text); },
    printErr: function (text) {
      console.log(text);
      // The desktop's one-line warnings (a song or picture missing or broken), as they are.
      if (/^halcyone: /.test(text) && !/^halcyone: seed /.test(text)) say(text);
    },
    onRuntimeInitialized: function () { fetchMedia().then(start); }
  };

  function fetchMedia() {
    var done = 0;
    Module.FS.mkdir('/data');
    return Promise.all(media.map(function (name) {
      return fetch('data/' + name).then(function (response) {
        if (!response.ok) return;  // the program says which file it missed
        return response.arrayBuffer().then(function (bytes) {
          Module.FS.writeFile('/data/' + name, new Uint8Array(bytes));
        });
      }).catch(function () {}).then(function () { bar.style.width = (++done / media.length * 100) + '%'; });
    }));
  }

  function start() {
    if (query.has('plan') || query.has('t')) { Module.callMain(commandLine()); return; }
    setState('ready');
    status.textContent = 'Seed ' + seed;
    var link = document.getElementById('seedlink');
    link.href = '?seed=' + seed;
    link.textContent = 'replay this run: ?seed=' + seed;
    document.getElementById('options').hidden = false;
    var play = function () {
      document.getElementById('options').hidden = true;
      document.getElementById('canvas').focus();
      Module.callMain(commandLine());
    };
    document.getElementById('play').onclick = play;
    // For tools: a browser that lets sound start without a gesture plays at once.
    if (query.has('autoplay')) play();
  }

  var script = document.createElement('script');
  script.src = 'halcyone.js';
  document.body.appendChild(script);
})();
