// The image editor's web application. It reaches the program only through the host handler
// "quobelEditor" and hears it through window.quobelEditor.receive; it has no network of its own.
(function () {
  'use strict';

  var HANDLER = 'quobelEditor';
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('canvas');
  var ctx = canvas.getContext('2d');

  // The picture is edited at its own size: the recipe's places and sizes are in its pixels, and
  // an export draws the picture itself. On screen the canvas may show a reduced copy that the
  // program sent for a large picture ("init" then gives the picture's size); the picture itself
  // is asked for the first time it is needed (an export, a background removal).
  var state = {
    base: null, baseBase64: null, shown: null, size: null, scale: 1,
    fileName: '', ready: false, dirty: false,
    recipe: emptyRecipe(), color: '#ffffff', nextRequest: 1, pending: {}, drag: null
  };

  function emptyRecipe() {
    return { version: 1, adjust: { brightness: 0, contrast: 0, saturation: 0 },
      rotate: 0, flipH: false, layers: [] };
  }

  function post(message) {
    if (window.quobelHost && typeof window.quobelHost.callHandler === 'function') {
      window.quobelHost.callHandler(HANDLER, message);
    }
  }

  function log(text) { post({ type: 'log', message: String(text) }); }

  function status(text) { $('status').textContent = text || ''; }

  // One request with its own id; the answer (or "error") with that id settles it.
  function request(type, fields) {
    var requestId = 'r' + (state.nextRequest++);
    var message = { type: type, requestId: requestId };
    Object.keys(fields || {}).forEach(function (k) { message[k] = fields[k]; });
    return new Promise(function (resolve, reject) {
      state.pending[requestId] = { resolve: resolve, reject: reject };
      post(message);
    });
  }

  function setDirty(dirty) {
    if (state.dirty === dirty) { return; }
    state.dirty = dirty;
    post({ type: 'dirtyChanged', dirty: dirty });
  }

  function edited() { setDirty(true); render(); refreshLayers(); }

  function imageSource(reply) {
    // An SVG is only ever drawn as a picture, never put into the document.
    var mime = reply.format === 'svg' ? 'image/svg+xml'
      : reply.format ? 'image/' + reply.format : 'application/octet-stream';
    return 'data:' + mime + ';base64,' + reply.imageBase64;
  }

  function loadImage(src) {
    return new Promise(function (resolve, reject) {
      var img = new Image();
      img.onload = function () { resolve(img); };
      img.onerror = function () { reject(new Error('This image could not be read.')); };
      img.src = src;
    });
  }

  function sniffMime(base64) {
    var head = atob(base64.slice(0, 24));
    if (head.charCodeAt(0) === 0x89 && head.slice(1, 4) === 'PNG') { return 'image/png'; }
    if (head.charCodeAt(0) === 0xff && head.charCodeAt(1) === 0xd8) { return 'image/jpeg'; }
    if (head.slice(0, 3) === 'GIF') { return 'image/gif'; }
    if (head.slice(0, 4) === 'RIFF') { return 'image/webp'; }
    if (head.slice(0, 2) === 'BM') { return 'image/bmp'; }
    return 'image/svg+xml';
  }

  // The picture's size in its own pixels, turned as the recipe turns it.
  function dims() {
    var w = state.size ? state.size.w : 800;
    var h = state.size ? state.size.h : 600;
    return state.recipe.rotate % 2 ? { w: h, h: w } : { w: w, h: h };
  }

  // The edit drawn into `target` at `scale` canvas pixels per picture pixel, from `image`.
  function draw(target, scale, image) {
    var c = target.getContext('2d');
    var d = dims();
    var w = Math.max(1, Math.round(d.w * scale));
    var h = Math.max(1, Math.round(d.h * scale));
    if (target.width !== w) { target.width = w; }
    if (target.height !== h) { target.height = h; }
    c.save();
    c.clearRect(0, 0, w, h);
    c.scale(scale, scale);
    if (image && state.size) {
      var a = state.recipe.adjust;
      c.filter = 'brightness(' + (100 + a.brightness) + '%) contrast(' + (100 + a.contrast) +
        '%) saturate(' + (100 + a.saturation) + '%)';
      c.translate(d.w / 2, d.h / 2);
      c.rotate(state.recipe.rotate * Math.PI / 2);
      if (state.recipe.flipH) { c.scale(-1, 1); }
      c.drawImage(image, -state.size.w / 2, -state.size.h / 2, state.size.w, state.size.h);
    }
    c.restore();
    state.recipe.layers.forEach(function (layer) {
      if (layer.kind === 'text') {
        c.save();
        c.scale(scale, scale);
        c.font = '600 ' + layer.size + 'px "' + layer.font + '", system-ui, sans-serif';
        c.fillStyle = layer.color;
        c.textBaseline = 'top';
        c.shadowColor = 'rgba(0,0,0,0.25)';
        // A shadow's blur is in canvas pixels, whatever the scale.
        c.shadowBlur = Math.max(2, layer.size / 12) * scale;
        c.fillText(layer.text, layer.x, layer.y);
        layer.w = c.measureText(layer.text).width;
        layer.h = layer.size * 1.2;
        c.restore();
      } else if (layer.kind === 'image' && layer.img) {
        c.save();
        c.scale(scale, scale);
        c.drawImage(layer.img, layer.x, layer.y, layer.w, layer.h);
        c.restore();
      }
    });
  }

  function render() { draw(canvas, state.scale, state.shown); }

  function refreshLayers() {
    var list = $('layers');
    list.textContent = '';
    state.recipe.layers.forEach(function (layer, index) {
      var item = document.createElement('li');
      var name = document.createElement('span');
      name.textContent = layer.kind === 'text' ? '“' + layer.text + '”' : layer.name || 'Image';
      var remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Remove';
      remove.setAttribute('aria-label', 'Remove ' + name.textContent);
      remove.addEventListener('click', function () {
        state.recipe.layers.splice(index, 1);
        edited();
      });
      item.appendChild(name);
      item.appendChild(remove);
      list.appendChild(item);
    });
  }

  function syncControls() {
    ['brightness', 'contrast', 'saturation'].forEach(function (key) {
      $(key).value = state.recipe.adjust[key];
      $(key + 'Out').textContent = state.recipe.adjust[key];
    });
  }

  function addImageLayer(reply, name) {
    return loadImage(imageSource(reply)).then(function (img) {
      var d = dims();
      var scale = Math.min(1, (d.w * 0.4) / img.naturalWidth, (d.h * 0.4) / img.naturalHeight);
      state.recipe.layers.push({ kind: 'image', name: name || reply.name || 'Image',
        src: imageSource(reply), img: img, x: Math.round(d.w * 0.05), y: Math.round(d.h * 0.05),
        w: Math.round(img.naturalWidth * scale), h: Math.round(img.naturalHeight * scale) });
      edited();
    });
  }

  function applyRecipe(recipe) {
    state.recipe = emptyRecipe();
    if (!recipe || typeof recipe !== 'object') { return Promise.resolve(); }
    var a = recipe.adjust || {};
    ['brightness', 'contrast', 'saturation'].forEach(function (k) {
      if (typeof a[k] === 'number') { state.recipe.adjust[k] = Math.max(-100, Math.min(100, a[k])); }
    });
    if (typeof recipe.rotate === 'number') { state.recipe.rotate = ((recipe.rotate % 4) + 4) % 4; }
    state.recipe.flipH = recipe.flipH === true;
    var loads = [];
    (Array.isArray(recipe.layers) ? recipe.layers : []).forEach(function (layer) {
      if (layer && layer.kind === 'text' && typeof layer.text === 'string') {
        state.recipe.layers.push({ kind: 'text', text: layer.text, font: String(layer.font || 'system-ui'),
          size: Number(layer.size) || 48, color: String(layer.color || '#ffffff'),
          x: Number(layer.x) || 0, y: Number(layer.y) || 0 });
      } else if (layer && layer.kind === 'image' && typeof layer.src === 'string' &&
                 layer.src.indexOf('data:image/') === 0) {
        var copy = { kind: 'image', name: String(layer.name || 'Image'), src: layer.src,
          x: Number(layer.x) || 0, y: Number(layer.y) || 0, w: Number(layer.w) || 100, h: Number(layer.h) || 100 };
        state.recipe.layers.push(copy);
        loads.push(loadImage(layer.src).then(function (img) { copy.img = img; }, function () {}));
      }
    });
    return Promise.all(loads);
  }

  function recipeForSave() {
    return JSON.parse(JSON.stringify(state.recipe, function (key, value) {
      return key === 'img' ? undefined : value;
    }));
  }

  function summary() {
    var parts = [];
    var a = state.recipe.adjust;
    if (a.brightness || a.contrast || a.saturation) { parts.push('adjusted colours'); }
    if (state.recipe.rotate) { parts.push('rotated'); }
    if (state.recipe.flipH) { parts.push('flipped'); }
    var texts = state.recipe.layers.filter(function (l) { return l.kind === 'text'; }).length;
    var images = state.recipe.layers.length - texts;
    if (texts) { parts.push(texts + (texts > 1 ? ' captions' : ' caption')); }
    if (images) { parts.push(images + (images > 1 ? ' images' : ' image')); }
    return parts.length ? 'Edited: ' + parts.join(', ') : '';
  }

  // The picture itself, asked for once when only a reduced copy is shown.
  function original() {
    if (state.base || !state.shown) { return Promise.resolve(state.base); }
    if (!state.originalLoad) {
      state.originalLoad = request('requestOriginalImage').then(function (reply) {
        var base64 = String(reply.imageBase64 || '');
        return loadImage('data:' + sniffMime(base64) + ';base64,' + base64).then(function (img) {
          state.base = img;
          state.baseBase64 = base64;
          return img;
        });
      });
      state.originalLoad.catch(function () { state.originalLoad = null; });
    }
    return state.originalLoad;
  }

  // Always the picture at its own size, never the reduced copy on screen.
  function exportImage() {
    original().then(function (image) {
      var out = document.createElement('canvas');
      draw(out, 1, image);
      var url = out.toDataURL('image/png');
      post({ type: 'exportResult', imageBase64: url.slice(url.indexOf(',') + 1),
        recipe: recipeForSave(), changeSummary: summary() });
    }).catch(function (error) {
      log('export: ' + error.message);
      post({ type: 'exportResult', imageBase64: '' });
    });
  }

  // A new picture, shown from itself at the scale the canvas had.
  function setBase(base64) {
    return loadImage('data:' + sniffMime(base64) + ';base64,' + base64).then(function (img) {
      state.base = img;
      state.baseBase64 = base64;
      state.shown = img;
      state.size = { w: img.naturalWidth, h: img.naturalHeight };
      state.originalLoad = null;
    });
  }

  // A reduced copy of a picture of `width` × `height`, from its address.
  function setPreview(src, width, height) {
    return loadImage(src).then(function (img) {
      state.base = null;
      state.baseBase64 = null;
      state.shown = img;
      state.size = { w: width, h: height };
      state.scale = Math.min(1, img.naturalWidth / width);
      state.originalLoad = null;
    });
  }

  function onInit(message) {
    document.documentElement.setAttribute('data-theme', message.theme === 'dark' ? 'dark' : 'light');
    state.fileName = String(message.fileName || '');
    var image = String(message.imageBase64 || '');
    var width = Number(message.width) || 0;
    var height = Number(message.height) || 0;
    // A reduced copy comes as a one-time address on this site, or inline.
    var copy = typeof message.imageUrl === 'string' && message.imageUrl ? message.imageUrl
      : 'data:' + sniffMime(image) + ';base64,' + image;
    state.scale = 1;
    (width > 0 && height > 0 ? setPreview(copy, width, height) : setBase(image))
      .catch(function (error) { status(error.message); })
      .then(function () { return applyRecipe(message.recipe); })
      .then(function () {
        syncControls();
        render();
        refreshLayers();
        if (!state.ready) { state.ready = true; post({ type: 'ready' }); }
        loadKit();
      });
  }

  function addSwatch(hex, name, container) {
    var swatch = document.createElement('button');
    swatch.type = 'button';
    swatch.className = 'swatch';
    swatch.title = name;
    swatch.setAttribute('aria-label', 'Colour ' + name);
    swatch.setAttribute('aria-pressed', String(hex === state.color));
    swatch.style.background = hex;
    swatch.addEventListener('click', function () {
      state.color = hex;
      Array.prototype.forEach.call(container.children, function (c) {
        c.setAttribute('aria-pressed', String(c === swatch));
      });
    });
    container.appendChild(swatch);
  }

  function addFontOption(family, label) {
    var select = $('fontFamily');
    for (var i = 0; i < select.options.length; i++) {
      if (select.options[i].value === family) { return; }
    }
    var option = document.createElement('option');
    option.value = family;
    option.textContent = label || family;
    select.appendChild(option);
  }

  function registerFont(family, weight, base64, format) {
    if (typeof FontFace !== 'function') { return Promise.resolve(); }
    var mime = format === 'ttf' ? 'font/ttf' : format === 'otf' ? 'font/otf' : 'font/' + format;
    var face = new FontFace(family, 'url(data:' + mime + ';base64,' + base64 + ')', { weight: String(weight) });
    return face.load().then(function (loaded) { document.fonts.add(loaded); }, function () {});
  }

  function loadKit() {
    var swatches = $('swatches');
    swatches.textContent = '';
    ['#ffffff', '#1f1d1a'].forEach(function (hex) { addSwatch(hex, hex, swatches); });
    request('requestBrandKit').then(function (kit) {
      (kit.colors || []).forEach(function (c) { addSwatch(c.hex, c.name, swatches); });
      var brand = $('brandImages');
      brand.textContent = '';
      (kit.images || []).forEach(function (image) {
        var button = document.createElement('button');
        button.type = 'button';
        button.title = image.name;
        button.setAttribute('aria-label', 'Insert ' + image.name);
        if (image.thumbnailBase64) {
          var thumb = document.createElement('img');
          thumb.alt = '';
          thumb.src = 'data:image/png;base64,' + image.thumbnailBase64;
          button.appendChild(thumb);
        } else {
          button.textContent = image.name;
        }
        button.addEventListener('click', function () {
          status('Loading ' + image.name + '…');
          request('requestBrandImage', { id: image.id })
            .then(function (reply) { return addImageLayer(reply, image.name); })
            .then(function () { status(''); }, function (e) { status(e.message); });
        });
        brand.appendChild(button);
      });
    }, function (e) { log('brand kit: ' + e.message); });
    request('requestBrandFonts').then(function (reply) {
      (reply.fonts || []).forEach(function (font) {
        registerFont(font.family, 400, font.base64, font.format);
        addFontOption(font.family, font.family + ' · ' + font.weightLabel);
      });
    }, function (e) { log('brand fonts: ' + e.message); });
    request('requestFontCatalog').then(function (reply) {
      (Array.isArray(reply.families) ? reply.families : []).slice(0, 200).forEach(function (f) {
        var name = typeof f === 'string' ? f : f && f.family;
        if (typeof name === 'string' && name) { addFontOption('catalog:' + name, name); }
      });
    }, function (e) { log('font catalog: ' + e.message); });
  }

  function chosenFont() {
    var value = $('fontFamily').value;
    if (value.indexOf('catalog:') !== 0) { return Promise.resolve(value); }
    var family = value.slice(8);
    return request('requestFont', { family: family, weight: 600 }).then(function (font) {
      return registerFont(family, 600, font.base64, font.format).then(function () { return family; });
    });
  }

  // The program's messages.
  function receive(message) {
    if (!message || typeof message !== 'object') { return; }
    var waiting = message.requestId && state.pending[message.requestId];
    if (waiting) {
      delete state.pending[message.requestId];
      if (message.type === 'error') { waiting.reject(new Error(String(message.message || 'Something went wrong.'))); }
      else { waiting.resolve(message); }
      return;
    }
    switch (message.type) {
      case 'init': onInit(message); break;
      case 'setTheme':
        document.documentElement.setAttribute('data-theme', message.theme === 'dark' ? 'dark' : 'light');
        break;
      case 'requestExport': exportImage(); break;
      case 'saved': setDirty(false); status('Saved'); break;
      default: break;
    }
  }

  Object.defineProperty(window, 'quobelEditor', {
    value: Object.freeze({ receive: receive }), writable: false, configurable: false });

  // Controls.
  ['brightness', 'contrast', 'saturation'].forEach(function (key) {
    $(key).addEventListener('input', function () {
      state.recipe.adjust[key] = Number($(key).value);
      $(key + 'Out').textContent = $(key).value;
      edited();
    });
  });
  $('rotateLeft').addEventListener('click', function () {
    state.recipe.rotate = (state.recipe.rotate + 3) % 4; edited();
  });
  $('flipH').addEventListener('click', function () { state.recipe.flipH = !state.recipe.flipH; edited(); });
  $('reset').addEventListener('click', function () { state.recipe = emptyRecipe(); syncControls(); edited(); });
  $('addText').addEventListener('click', function () {
    var text = $('textValue').value.trim();
    if (!text) { $('textValue').focus(); return; }
    chosenFont().then(function (font) {
      var d = dims();
      state.recipe.layers.push({ kind: 'text', text: text, font: font,
        size: Math.max(8, Math.min(400, Number($('fontSize').value) || 48)), color: state.color,
        x: Math.round(d.w * 0.06), y: Math.round(d.h * 0.8) });
      $('textValue').value = '';
      edited();
    }, function (e) { status(e.message); });
  });
  $('insertLibrary').addEventListener('click', function () {
    request('requestLibraryImage').then(function (reply) { return addImageLayer(reply, reply.name); })
      .catch(function (e) { status(e.message); });
  });
  $('removeBg').addEventListener('click', function () {
    if (!state.shown) { return; }
    $('removeBg').disabled = true;
    status('Removing the background…');
    original()
      .then(function () {
        return request('requestRemoveBackground', { imageBase64: state.baseBase64 });
      })
      .then(function (reply) { return setBase(reply.imageBase64); })
      .then(function () { status(''); edited(); }, function (e) { status(e.message); })
      .then(function () { $('removeBg').disabled = false; });
  });
  $('assistGo').addEventListener('click', function () {
    var ask = $('assistAsk').value;
    status('Thinking…');
    request('requestCanvasAssist', { ask: ask, mode: 'suggest', recipeSummary: summary() })
      .then(function (reply) {
        var list = $('assistOptions');
        list.textContent = '';
        (reply.options || []).forEach(function (option) {
          var item = document.createElement('li');
          item.textContent = typeof option === 'string' ? option
            : String((option && (option.label || option.title)) || JSON.stringify(option));
          list.appendChild(item);
        });
        status((reply.options || []).length ? '' : 'No suggestions this time.');
      }, function (e) { status(e.message); });
  });

  // Moving layers on the canvas.
  // A pointer's place in the picture's own pixels.
  function canvasPoint(event) {
    var rect = canvas.getBoundingClientRect();
    var d = dims();
    return { x: (event.clientX - rect.left) * d.w / rect.width,
      y: (event.clientY - rect.top) * d.h / rect.height };
  }
  canvas.addEventListener('pointerdown', function (event) {
    var p = canvasPoint(event);
    for (var i = state.recipe.layers.length - 1; i >= 0; i--) {
      var l = state.recipe.layers[i];
      if (p.x >= l.x && p.x <= l.x + (l.w || 0) && p.y >= l.y && p.y <= l.y + (l.h || 0)) {
        state.drag = { layer: l, dx: p.x - l.x, dy: p.y - l.y };
        canvas.setPointerCapture(event.pointerId);
        return;
      }
    }
  });
  canvas.addEventListener('pointermove', function (event) {
    if (!state.drag) { return; }
    var p = canvasPoint(event);
    state.drag.layer.x = Math.round(p.x - state.drag.dx);
    state.drag.layer.y = Math.round(p.y - state.drag.dy);
    render();
  });
  canvas.addEventListener('pointerup', function () {
    if (state.drag) { state.drag = null; setDirty(true); }
  });

  render();
})();
