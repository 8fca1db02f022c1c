// Runs the browser build's halcyone.js under node with the media of a folder written into its file
// system at /data, as the page does: node run_in_node.js HALCYONE.JS MEDIA_DIR ARGS...
// stdout and stderr are the program's; the exit status is its own.
'use strict';
const fs = require('fs');
const path = require('path');
const [script, mediaDir, ...args] = process.argv.slice(2);
global.Module = {
  noInitialRun: true,
  print: (text) => process.stdout.write(text + '\n'),
  printErr: (text) => process.stderr.write(text + '\n'),
  onRuntimeInitialized: () => {
    Module.FS.mkdir('/data');
    for (const name of fs.readdirSync(mediaDir))
      Module.FS.writeFile('/data/' + name, fs.readFileSync(path.join(mediaDir, name)));
    const status = Module.callMain(args);
    process.exitCode = status === undefined ? 0 : status;
  },
};
// As a page's <script> would: in the global scope, where it finds Module.
global.require = require;
global.__dirname = path.dirname(path.resolve(script));
global.__filename = path.resolve(script);
require('vm').runInThisContext(fs.readFileSync(script, 'utf8'), {filename: path.resolve(script)});
