// Put into a page before its own scripts: records every data-state the page goes through and counts
// the sample frames Web Audio pulls from the demo's sound (through whichever node it plays with).
'use strict';
window.__halcyoneProbe = { states: [], progress: [], pulledFrames: 0, firstPullAt: null, lastPullAt: null };
(function () {
  const probe = window.__halcyoneProbe;
  const note = () => {
    const s = document.body && document.body.dataset.state;
    if (s && probe.states[probe.states.length - 1] !== s) probe.states.push(s);
  };
  new MutationObserver(note).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
  // The loading bar's values, each with the number of the state (in probe.states) it was shown in.
  new MutationObserver((changes) => {
    note();
    for (const c of changes) {
      if (c.target.id === 'progress')
        probe.progress.push([probe.states.length - 1, Number(c.target.getAttribute('value'))]);
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['value'] });
  document.addEventListener('DOMContentLoaded', note);
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  const create = Context.prototype.createScriptProcessor;
  if (create) {
    Context.prototype.createScriptProcessor = function (...args) {
      const node = create.apply(this, args);
      node.addEventListener('audioprocess', (e) => {
        const now = performance.now();
        if (probe.firstPullAt === null) probe.firstPullAt = now;
        probe.lastPullAt = now;
        probe.pulledFrames += e.outputBuffer.length;
      });
      return node;
    };
  }
})();
